/**
 * The one stream from the native core to the page: the shell calls `window.__paceloomEvent(channel,
 * payload)` for every event, in order, and the listeners of that channel receive the payload.
 *
 * @example
 *   const stop = pageEvents.listen('updater/progress', (payload) => console.log(payload));
 *   stop();
 */

export type EventListener = (payload: unknown) => void;

export interface PageEventChannel {
  /** Adds a listener; the answer removes it again. */
  listen(channel: string, listener: EventListener): () => void;
  /** What the shell calls; exposed so tests can play the shell's part. */
  dispatch(channel: string, payload: unknown): void;
}

type EventTarget = { __paceloomEvent?: (channel: string, payload: unknown) => void };

/** A channel answering the shell's calls on `target` (the window in the program). */
export function createPageEventChannel(target: EventTarget = globalThis as EventTarget): PageEventChannel {
  const listeners = new Map<string, Set<EventListener>>();
  const channel: PageEventChannel = {
    listen(name, listener) {
      const set = listeners.get(name) ?? new Set<EventListener>();
      set.add(listener);
      listeners.set(name, set);
      return () => {
        set.delete(listener);
        if (set.size === 0) listeners.delete(name);
      };
    },
    dispatch(name, payload) {
      for (const listener of [...(listeners.get(name) ?? [])]) {
        // One failing listener must not keep the event from the others, nor the error from the console.
        try {
          listener(payload);
        } catch (error) {
          queueMicrotask(() => {
            throw error;
          });
        }
      }
    },
  };
  target.__paceloomEvent = channel.dispatch;
  return channel;
}

export const pageEvents: PageEventChannel = createPageEventChannel();
