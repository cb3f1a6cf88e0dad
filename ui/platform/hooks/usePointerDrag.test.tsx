import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { beyondDistance } from '../../engine/drag/pointerDrag';
import { usePointerDrag } from './usePointerDrag';

afterEach(() => vi.restoreAllMocks());

function Handle({ log }: { log: (entry: string) => void }) {
  const drag = usePointerDrag<string>(beyondDistance(6), {
    onMove: (payload, point) => log(`${payload} move ${point.dx}`),
    onDrop: (payload, point) => log(`${payload} drop ${point.dx}`),
    onClick: (payload) => log(`${payload} click`),
    onCancel: (payload, dragged) => log(`${payload} cancel ${dragged}`),
  });
  return (
    <div {...drag.rootHandlers} onClick={() => log('root click')}>
      <div role="button" tabIndex={0} onPointerDown={(event) => drag.press(event, 'card')} onClick={(event) => drag.click(event, 'card')}>
        card
      </div>
    </div>
  );
}

function setup() {
  const log: string[] = [];
  render(<Handle log={(entry) => log.push(entry)} />);
  return { log, card: screen.getByRole('button') };
}

describe('usePointerDrag', () => {
  it('drags through the window and swallows the click that ends the drag', () => {
    const { log, card } = setup();
    fireEvent.pointerDown(card, { button: 0, clientX: 10, clientY: 10, pointerId: 1 });
    act(() => void window.dispatchEvent(new PointerEvent('pointermove', { clientX: 30, clientY: 10, pointerId: 1 })));
    fireEvent.pointerUp(card, { clientX: 40, clientY: 10, pointerId: 1 });
    fireEvent.click(card);
    expect(log).toEqual(['card move 20', 'card drop 30']);
    expect(card.hasPointerCapture(1)).toBe(false);
  });

  it('drags on when capture is refused, and a plain press and a keyboard click select', () => {
    vi.spyOn(Element.prototype, 'setPointerCapture').mockImplementation(() => {
      throw new DOMException('gone', 'NotFoundError');
    });
    const { log, card } = setup();
    fireEvent.pointerDown(card, { button: 0, clientX: 10, clientY: 10, pointerId: 1 });
    fireEvent.pointerMove(document.body, { clientX: 30, clientY: 10, pointerId: 1 });
    fireEvent.pointerUp(document.body, { clientX: 30, clientY: 10, pointerId: 1 });
    fireEvent.pointerDown(card, { button: 0, clientX: 10, clientY: 10, pointerId: 1 });
    fireEvent.pointerUp(card, { clientX: 12, clientY: 10, pointerId: 1 });
    fireEvent.click(card);
    fireEvent.click(card);
    // The click after the plain press is the press's own, already taken; the next one is a click of its own.
    expect(log).toEqual(['card move 20', 'card drop 20', 'card click', 'card click', 'root click']);
  });

  it('cancels on Escape, which then reaches no layer below; pointer cancel too; a right press starts nothing', () => {
    const { log, card } = setup();
    const below = vi.fn();
    window.addEventListener('keydown', below);
    fireEvent.pointerDown(card, { button: 0, clientX: 10, clientY: 10, pointerId: 1 });
    fireEvent.pointerMove(card, { clientX: 30, clientY: 10, pointerId: 1 });
    fireEvent.keyDown(card, { key: 'Escape' });
    fireEvent.pointerUp(card, { clientX: 30, clientY: 10, pointerId: 1 });
    fireEvent.pointerDown(card, { button: 0, clientX: 10, clientY: 10, pointerId: 2 });
    fireEvent.pointerCancel(card, { pointerId: 2 });
    fireEvent.pointerDown(card, { button: 2, clientX: 10, clientY: 10, pointerId: 3 });
    fireEvent.pointerUp(card, { clientX: 10, clientY: 10, pointerId: 3 });
    window.removeEventListener('keydown', below);
    expect(log).toEqual(['card move 20', 'card cancel true', 'card cancel false']);
    expect(below.mock.calls[0][0].defaultPrevented).toBe(true);
  });
});
