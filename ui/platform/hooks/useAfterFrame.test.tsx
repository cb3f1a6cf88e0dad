import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAfterFrame, useValueAfterFrame } from './useAfterFrame';

beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] }));
afterEach(() => vi.useRealTimers());

const afterFrames = () => act(() => void vi.advanceTimersByTime(50));

describe('useAfterFrame', () => {
  let after: ReturnType<typeof useAfterFrame>;
  function Scheduler() {
    after = useAfterFrame();
    return null;
  }

  it('runs the latest work once the next frame is painted, and drops what it replaced or what was cancelled', () => {
    const view = render(<Scheduler />);
    const ran: string[] = [];
    act(() => {
      after.schedule(() => ran.push('first'));
      after.schedule(() => ran.push('second'));
    });
    expect(ran).toEqual([]);
    afterFrames();
    expect(ran).toEqual(['second']);

    act(() => after.schedule(() => ran.push('cancelled')));
    act(() => after.cancel());
    afterFrames();
    act(() => after.schedule(() => ran.push('unmounted')));
    view.unmount();
    afterFrames();
    expect(ran).toEqual(['second']);
  });
});

describe('useValueAfterFrame', () => {
  const isZero = (value: number) => value === 0;
  function Shown({ value }: { value: number }) {
    return <output>{useValueAfterFrame(value, isZero)}</output>;
  }

  it('starts with the value and follows each change a frame later, to the last of quick changes', () => {
    const view = render(<Shown value={1} />);
    expect(screen.getByRole('status').textContent).toBe('1');
    view.rerender(<Shown value={2} />);
    view.rerender(<Shown value={3} />);
    expect(screen.getByRole('status').textContent).toBe('1');
    afterFrames();
    expect(screen.getByRole('status').textContent).toBe('3');
  });

  it('takes a value it is told to at once, dropping a change still waiting', () => {
    const view = render(<Shown value={1} />);
    view.rerender(<Shown value={2} />);
    view.rerender(<Shown value={0} />);
    expect(screen.getByRole('status').textContent).toBe('0');
    afterFrames();
    view.rerender(<Shown value={3} />);
    expect(screen.getByRole('status').textContent).toBe('0');
    afterFrames();
    expect(screen.getByRole('status').textContent).toBe('3');
  });
});
