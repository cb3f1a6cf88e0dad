/**
 * React's scheduler runs its work in tasks it queues itself: through `setImmediate` where the platform has
 * one, else through a MessageChannel. WebKit passes every MessageChannel message through another process,
 * so each of those tasks first waited for that round trip, the longer the busier the program: every
 * render React schedules rather than runs at once, a drag's moves among them.
 * A message the window posts to itself stays in the page and comes back in the next task.
 *
 * So the page gets a `setImmediate` of its own, built on such messages, before React is loaded: the
 * scheduler chooses its way once, as it starts. One message runs one callback, in the order they came.
 */

type Immediate = (callback: () => void) => void;

const token = 'paceloom-immediate';

export function installPageImmediate(target: Window): void {
  const global = target as Window & { setImmediate?: Immediate };
  if (typeof global.setImmediate === 'function') return;
  const waiting: Array<() => void> = [];
  target.addEventListener('message', (event) => {
    if (event.source !== target || event.data !== token) return;
    event.stopImmediatePropagation();
    waiting.shift()?.();
  });
  global.setImmediate = (callback) => {
    waiting.push(callback);
    // Posted to this window alone: the listener above takes only its own window's messages.
    target.postMessage(token, '*');
  };
}
