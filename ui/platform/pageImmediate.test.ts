import { describe, expect, it } from 'vitest';
import { installPageImmediate } from './pageImmediate';

type WithImmediate = Window & { setImmediate?: (callback: () => void) => void };

/** A window as the browser posts to it: each message in a task of its own, from the window that posted it. */
function freshWindow(): WithImmediate {
  const window = new EventTarget() as unknown as WithImmediate;
  window.postMessage = (data: unknown) => {
    setTimeout(() => window.dispatchEvent(Object.assign(new Event('message'), { data, source: window })));
  };
  return window;
}

const nextTasks = (count: number) =>
  new Promise<void>((resolve) => {
    const step = (left: number) => (left === 0 ? resolve() : setTimeout(() => step(left - 1)));
    step(count);
  });

/** A window with the page's setImmediate, what its callbacks ran, and what another message listener heard. */
function installedWithListener() {
  const window = freshWindow();
  installPageImmediate(window);
  const ran: string[] = [];
  const heard: unknown[] = [];
  window.addEventListener('message', (event) => heard.push(event.data));
  return { window, ran, heard };
}

describe('the page’s own setImmediate', () => {
  it('runs each callback once, in a later task, in the order they came, unseen by other listeners', async () => {
    const { window, ran, heard } = installedWithListener();

    window.setImmediate?.(() => ran.push('first'));
    window.setImmediate?.(() => {
      ran.push('second');
      window.setImmediate?.(() => ran.push('queued by the second'));
    });
    window.setImmediate?.(() => ran.push('third'));
    expect(ran).toEqual([]);
    await nextTasks(8);

    expect(ran).toEqual(['first', 'second', 'third', 'queued by the second']);
    expect(heard).toEqual([]);
  });

  it('leaves other messages, and its own word from another window, to their listeners, and runs nothing for them', async () => {
    const { window, ran, heard } = installedWithListener();

    window.setImmediate?.(() => ran.push('own'));
    window.postMessage('paceloom-immediate-not', '*');
    window.postMessage({ any: 'data' }, '*');
    window.dispatchEvent(Object.assign(new Event('message'), { data: 'paceloom-immediate', source: {} }));
    await nextTasks(6);

    expect(ran).toEqual(['own']);
    expect(heard).toEqual(['paceloom-immediate', 'paceloom-immediate-not', { any: 'data' }]);
  });

  it('keeps a setImmediate the platform already has', () => {
    const window = freshWindow();
    const native = () => {};
    window.setImmediate = native;
    installPageImmediate(window);
    expect(window.setImmediate).toBe(native);
  });
});
