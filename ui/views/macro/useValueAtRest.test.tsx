import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useValueAtRest } from './useValueAtRest';

beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));
afterEach(() => vi.useRealTimers());

interface Props {
  value: string;
  stepping: boolean;
}

const start = (value: string, stepping = false) =>
  renderHook(({ value: shown, stepping: moving }: Props) => useValueAtRest(shown, moving, 180), { initialProps: { value, stepping } });

const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));

describe('useValueAtRest', () => {
  it('passes every value on at once while nothing steps', () => {
    const hook = start('a');
    hook.rerender({ value: 'b', stepping: false });
    expect(hook.result.current).toBe('b');
    hook.rerender({ value: 'c', stepping: false });
    expect(hook.result.current).toBe('c');
  });

  it('holds the value from before the steps while they come, and takes the last once they rest', () => {
    const hook = start('plan');
    for (const [i, step] of ['step 1', 'step 2', 'step 3'].entries()) {
      hook.rerender({ value: step, stepping: true });
      wait(i === 0 ? 100 : 179);
      expect(hook.result.current).toBe('plan');
    }
    wait(1);
    expect(hook.result.current).toBe('step 3');
    hook.rerender({ value: 'step 4', stepping: true });
    expect(hook.result.current).toBe('step 3');
    wait(180);
    expect(hook.result.current).toBe('step 4');
  });

  it('follows at once when the stepping ends, and no held value comes late after it', () => {
    const hook = start('plan');
    hook.rerender({ value: 'step 1', stepping: true });
    hook.rerender({ value: 'dropped', stepping: false });
    expect(hook.result.current).toBe('dropped');
    wait(1000);
    expect(hook.result.current).toBe('dropped');
    hook.rerender({ value: 'next drag', stepping: true });
    expect(hook.result.current).toBe('dropped');
  });

  it('sets no timer for a step back to the value already held', () => {
    const hook = start('plan');
    hook.rerender({ value: 'plan', stepping: true });
    expect(vi.getTimerCount()).toBe(0);
    expect(hook.result.current).toBe('plan');
  });
});
