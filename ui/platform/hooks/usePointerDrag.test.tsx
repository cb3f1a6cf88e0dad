import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { beyondDistance } from '../../engine/drag/pointerDrag';
import { usePointerDrag } from './usePointerDrag';

afterEach(() => vi.restoreAllMocks());

function Handle({ name, log }: { name: string; log: (entry: string) => void }) {
  const drag = usePointerDrag<string>(beyondDistance(6), {
    onMove: (payload, point) => log(`${payload} move ${point.dx}`),
    onDrop: (payload, point) => log(`${payload} drop ${point.dx}`),
    onClick: (payload) => log(`${payload} click`),
    onCancel: (payload, dragged) => log(`${payload} cancel ${dragged}`),
  });
  return (
    <div {...drag.rootHandlers} onClick={() => log('root click')}>
      <div role="button" tabIndex={0} onPointerDown={(event) => drag.press(event, name)} onClick={(event) => drag.click(event, name)}>
        {name}
      </div>
    </div>
  );
}

function setup(names = ['card']) {
  const log: string[] = [];
  render(
    <>
      {names.map((name) => (
        <Handle key={name} name={name} log={(entry) => log.push(entry)} />
      ))}
    </>,
  );
  const [card, other] = screen.getAllByRole('button');
  return { log, card, other };
}

const moveTo = (x: number) => act(() => void window.dispatchEvent(new PointerEvent('pointermove', { clientX: x, clientY: 10, pointerId: 1 })));

describe('usePointerDrag', () => {
  it('selects no text while a press is held, and leaves selecting alone once it is released', () => {
    const { card } = setup();
    const selectionStart = () => {
      const event = new Event('selectstart', { bubbles: true, cancelable: true });
      card.dispatchEvent(event);
      return event.defaultPrevented ? 'held back' : 'selects';
    };
    fireEvent.pointerDown(card, { button: 0, clientX: 10, clientY: 10, pointerId: 1 });
    expect(selectionStart()).toBe('held back');
    moveTo(40);
    expect(selectionStart()).toBe('held back');
    fireEvent.pointerUp(card, { clientX: 40, clientY: 10, pointerId: 1 });
    expect(selectionStart()).toBe('selects');
  });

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

  it.each([
    ['its capture is lost', (card: HTMLElement) => fireEvent(card, new Event('lostpointercapture'))],
    ['the window loses the focus', () => fireEvent.blur(window)],
  ])('ends a drag whose release never comes when %s, and the release that follows drops nothing', (_name, lose) => {
    const { log, card } = setup();
    fireEvent.pointerDown(card, { button: 0, clientX: 10, clientY: 10, pointerId: 1 });
    moveTo(30);
    lose(card);
    moveTo(60);
    fireEvent.pointerUp(card, { clientX: 60, clientY: 10, pointerId: 1 });
    expect(log).toEqual(['card move 20', 'card cancel true']);
  });

  it.each([
    ['the same surface', 0, ['first move 20', 'first cancel true', 'first move 40', 'first drop 40']],
    ['another surface', 1, ['first move 20', 'first cancel true', 'second move 40', 'second drop 40']],
  ])('feeds one drag only: a new press on %s ends the drag whose release was lost', (_name, pressed, expected) => {
    const { log, card, other } = setup(['first', 'second']);
    fireEvent.pointerDown(card, { button: 0, clientX: 10, clientY: 10, pointerId: 1 });
    moveTo(30);
    const again = [card, other][pressed];
    fireEvent.pointerDown(again, { button: 0, clientX: 10, clientY: 10, pointerId: 1 });
    moveTo(50);
    fireEvent.pointerUp(again, { clientX: 50, clientY: 10, pointerId: 1 });
    expect(log).toEqual(expected);
  });
});
