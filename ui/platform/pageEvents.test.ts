import { describe, expect, it, vi } from 'vitest';
import { createPageEventChannel } from './pageEvents';

describe('the page event channel', () => {
  it('delivers what the shell sends to the listeners of that channel, in order, until they stop', () => {
    const target: { __paceloomEvent?: (channel: string, payload: unknown) => void } = {};
    const channel = createPageEventChannel(target);
    const progress: unknown[] = [];
    const other: unknown[] = [];
    const stop = channel.listen('updater/progress', (payload) => progress.push(payload));
    channel.listen('other', (payload) => other.push(payload));

    target.__paceloomEvent?.('updater/progress', { chunk: 1 });
    target.__paceloomEvent?.('updater/progress', { chunk: 2 });
    stop();
    target.__paceloomEvent?.('updater/progress', { chunk: 3 });

    expect(progress).toEqual([{ chunk: 1 }, { chunk: 2 }]);
    expect(other).toEqual([]);
  });

  it('still reaches the other listeners when one throws, and reports the error', () => {
    // The failure is rethrown outside the dispatch, where the console reports it.
    const later: Array<() => void> = [];
    vi.stubGlobal('queueMicrotask', (task: () => void) => later.push(task));
    try {
      const channel = createPageEventChannel({});
      const failure = new Error('listener failed');
      const second = vi.fn();
      channel.listen('e', () => {
        throw failure;
      });
      channel.listen('e', second);

      expect(() => channel.dispatch('e', 7)).not.toThrow();
      expect(second).toHaveBeenCalledWith(7);
      expect(later).toHaveLength(1);
      expect(later[0]).toThrow(failure);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
