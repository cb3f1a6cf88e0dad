import { cleanup, configure } from '@testing-library/react';
import { afterEach } from 'vitest';

// Without vitest globals, Testing Library cannot register its own cleanup: unmount each test's render here.
afterEach(cleanup);

// A wait ends as soon as what it waits for is there; its limit only decides how long a fault takes to
// show, so it is sized for a machine busy with other builds, once for every test (see vite.config.ts).
configure({ asyncUtilTimeout: 90_000 });

// jsdom lays nothing out and lacks several browser interfaces. These stand-ins let any component mount;
// each is installed only where jsdom has none, and components still check for them before use. A test
// that needs an interface to act (a resize, a media change) replaces it with vi.stubGlobal.

if (typeof globalThis.ResizeObserver === 'undefined') {
  // Nothing is ever resized without layout, so no report comes and widths keep their initial values.
  globalThis.ResizeObserver = class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
}

if (typeof window.matchMedia !== 'function') {
  window.matchMedia = (query: string): MediaQueryList => {
    const list = new EventTarget() as MediaQueryList;
    return Object.assign(list, {
      matches: false,
      media: query,
      onchange: null,
      addListener: (listener: (event: MediaQueryListEvent) => void) => list.addEventListener('change', listener),
      removeListener: (listener: (event: MediaQueryListEvent) => void) => list.removeEventListener('change', listener),
    });
  };
}

if (typeof Element.prototype.scrollIntoView !== 'function') {
  Element.prototype.scrollIntoView = () => {};
}

if (typeof Element.prototype.setPointerCapture !== 'function') {
  const captured = new WeakMap<Element, Set<number>>();
  Element.prototype.setPointerCapture = function (pointerId: number) {
    const ids = captured.get(this) ?? new Set<number>();
    captured.set(this, ids.add(pointerId));
  };
  Element.prototype.releasePointerCapture = function (pointerId: number) {
    captured.get(this)?.delete(pointerId);
  };
  Element.prototype.hasPointerCapture = function (pointerId: number) {
    return captured.get(this)?.has(pointerId) ?? false;
  };
}

if (typeof globalThis.DataTransfer === 'undefined') {
  class StandInDataTransfer {
    dropEffect: DataTransfer['dropEffect'] = 'none';
    effectAllowed: DataTransfer['effectAllowed'] = 'all';
    readonly files = [] as unknown as FileList;
    private readonly data = new Map<string, string>();

    get types(): string[] {
      return [...this.data.keys()];
    }

    setData(format: string, value: string) {
      this.data.set(format.toLowerCase(), value);
    }

    getData(format: string): string {
      return this.data.get(format.toLowerCase()) ?? '';
    }

    clearData(format?: string) {
      if (format === undefined) this.data.clear();
      else this.data.delete(format.toLowerCase());
    }

    setDragImage() {}
  }
  globalThis.DataTransfer = StandInDataTransfer as unknown as typeof DataTransfer;
}

if (!navigator.clipboard) {
  let clipboardText = '';
  Object.defineProperty(navigator, 'clipboard', {
    configurable: true,
    value: {
      writeText: async (text: string) => {
        clipboardText = text;
      },
      readText: async () => clipboardText,
    },
  });
}
