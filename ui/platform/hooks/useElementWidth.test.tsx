import { act, render, screen } from '@testing-library/react';
import { useRef } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useElementWidth, useMeasuredWidth } from './useElementWidth';

function Measured({ mounted = true, initialWidth, measureFirst, onRender }: { mounted?: boolean; initialWidth?: number; measureFirst?: boolean; onRender?: (width: number) => void }) {
  const ref = useRef<HTMLDivElement>(null);
  const width = useElementWidth(ref, initialWidth, measureFirst);
  onRender?.(width);
  return (
    <>
      <output>{width}</output>
      {mounted && <div ref={ref} style={{ padding: '0 12px', borderLeft: '2px solid' }} />}
    </>
  );
}

function MeasuredOnce({ onRender }: { onRender: (width: number | null) => void }) {
  const ref = useRef<HTMLDivElement>(null);
  const width = useMeasuredWidth(ref, 640);
  onRender(width);
  return (
    <>
      <output>{width ?? 'none'}</output>
      <div ref={ref} style={{ padding: '0 12px', borderLeft: '2px solid' }} />
    </>
  );
}

/** A resize observer the test drives: each report hands the callback a content width. */
class DrivenResizeObserver {
  static live: DrivenResizeObserver[] = [];
  observed: Element[] = [];

  constructor(private readonly callback: ResizeObserverCallback) {
    DrivenResizeObserver.live.push(this);
  }

  observe(element: Element) {
    this.observed.push(element);
  }

  unobserve() {}

  disconnect() {
    DrivenResizeObserver.live = DrivenResizeObserver.live.filter((observer) => observer !== this);
  }

  report(width: number) {
    const entry = { contentRect: { width } } as ResizeObserverEntry;
    act(() => this.callback([entry], this as unknown as ResizeObserver));
  }
}

const shownWidth = () => Number(screen.getByRole('status').textContent);

describe('useElementWidth', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    DrivenResizeObserver.live = [];
  });

  it('mounts without resize observation and keeps the initial width', () => {
    vi.stubGlobal('ResizeObserver', undefined);
    render(<Measured />);
    expect(shownWidth()).toBe(800);
  });

  it('follows the content width, never below 280, and stops observing when unmounted', () => {
    vi.stubGlobal('ResizeObserver', DrivenResizeObserver);
    const { unmount } = render(<Measured initialWidth={640} />);
    expect(shownWidth()).toBe(640);
    const [observer] = DrivenResizeObserver.live;
    expect(observer.observed).toHaveLength(1);
    observer.report(912.5);
    expect(shownWidth()).toBe(912.5);
    observer.report(120);
    expect(shownWidth()).toBe(280);
    unmount();
    expect(DrivenResizeObserver.live).toHaveLength(0);
  });

  it('takes the laid-out content width before the first paint, without waiting for a report', () => {
    vi.stubGlobal('ResizeObserver', DrivenResizeObserver);
    const box = vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({ width: 530 } as DOMRect);
    const drawn: number[] = [];
    render(<Measured initialWidth={800} onRender={(width) => drawn.push(width)} />);
    box.mockRestore();
    // The first render is never painted: the layout effect's width is rendered before the paint.
    expect(shownWidth()).toBe(530 - 24 - 2);
    expect(drawn).toEqual([800, 504]);
    // The observer's first report of the same width draws nothing again.
    DrivenResizeObserver.live[0].report(504);
    expect(drawn).toEqual([800, 504]);
  });

  it('measures nothing at mount when told the initial width is right, and draws a reported change at once', () => {
    vi.stubGlobal('ResizeObserver', DrivenResizeObserver);
    const box = vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect');
    const drawn: number[] = [];
    render(<Measured initialWidth={612} measureFirst={false} onRender={(width) => drawn.push(width)} />);
    expect(box).not.toHaveBeenCalled();
    box.mockRestore();
    DrivenResizeObserver.live[0].report(612);
    expect(drawn).toEqual([612]);
    DrivenResizeObserver.live[0].report(700);
    expect(drawn).toEqual([612, 700]);
  });

  it('keeps the initial width when the element is not there after the first render', () => {
    vi.stubGlobal('ResizeObserver', DrivenResizeObserver);
    const { rerender } = render(<Measured mounted={false} />);
    rerender(<Measured mounted />);
    expect(DrivenResizeObserver.live).toHaveLength(0);
    expect(shownWidth()).toBe(800);
  });
});

describe('useMeasuredWidth', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    DrivenResizeObserver.live = [];
  });

  it('answers null in the first render and the laid-out width in the next, before the first paint', () => {
    vi.stubGlobal('ResizeObserver', DrivenResizeObserver);
    const box = vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({ width: 530 } as DOMRect);
    const drawn: (number | null)[] = [];
    render(<MeasuredOnce onRender={(width) => drawn.push(width)} />);
    box.mockRestore();
    expect(drawn).toEqual([null, 504]);
    DrivenResizeObserver.live[0].report(504);
    expect(drawn).toEqual([null, 504]);
    DrivenResizeObserver.live[0].report(700);
    expect(drawn).toEqual([null, 504, 700]);
  });

  it.each([
    ['an element without layout', DrivenResizeObserver],
    ['no resize observation', undefined],
  ])('answers the fallback width for %s', (_, observer) => {
    vi.stubGlobal('ResizeObserver', observer);
    const drawn: (number | null)[] = [];
    render(<MeasuredOnce onRender={(width) => drawn.push(width)} />);
    expect(drawn).toEqual([null, 640]);
    expect(shownWidth()).toBe(640);
  });

});
