/**
 * The later views drawn once, unseen, before any of them is first shown. A view's code runs for the first
 * time on its first visit, and that first run (parsed, compiled, then run in the interpreter) cost that
 * visit more than the view's own drawing. Drawn ahead with the same data, each first visit runs code that
 * has run before.
 *
 * The views are drawn hidden, so none of their effects run: nothing is measured, listened to or asked of
 * the core. They go into a node outside the document, which nothing can see or query, and are dropped once
 * drawn. A view that fails to draw, drawn hidden, is left undrawn and breaks nothing: it fails where it
 * always did, when it is shown.
 *
 * The browser has a first time of its own: the first layout of a view's markup (its words measured in
 * their faces, its styles matched) cost its first visit more than a later one. So a copy of each drawn
 * view is laid out once, unseen, in the shown view's width, and taken out in the same task.
 */
import { Activity, type ReactElement, useCallback, useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';

export type WarmUpState = 'cold' | 'warming' | 'warm';

/** The warm-up's state: `start` once the views' code is in and their data worked out; `done` once drawn. */
export function useViewsWarmUp(): { state: WarmUpState; start: () => void; done: () => void } {
  const [state, setState] = useState<WarmUpState>('cold');
  const start = useCallback(() => setState((now) => (now === 'cold' ? 'warming' : now)), []);
  const done = useCallback(() => setState('warm'), []);
  return { state, start, done };
}

/**
 * Draws `views` hidden, one after another (a view's hidden part is drawn after everything else, in one
 * commit of its own, and a commit is not cut short: one view at a time keeps each short), then calls
 * `onDrawn`.
 */
export function ViewsWarmUp({ views, onDrawn }: { views: readonly ReactElement[]; onDrawn: () => void }) {
  const [next, setNext] = useState(0);
  const [container] = useState(() => document.createElement('div'));
  const layoutBox = useRef<HTMLDivElement>(null);
  // A view shown meanwhile leaves the list: the one at `next` may be gone.
  const index = Math.min(next, views.length - 1);
  const last = index === views.length - 1;
  useEffect(() => {
    const observer = new MutationObserver((records) => {
      if (!records.some((record) => record.addedNodes.length > 0)) return;
      observer.disconnect();
      if (layoutBox.current) layOutOnce(container, layoutBox.current);
      if (last) onDrawn();
      else setNext(index + 1);
    });
    observer.observe(container, { childList: true });
    return () => observer.disconnect();
  }, [container, index, last, onDrawn]);
  return (
    <>
      <div ref={layoutBox} className="views-warm-up" aria-hidden="true" />
      <Activity mode="hidden">{createPortal(views[index], container)}</Activity>
    </>
  );
}

/**
 * Lays a copy of what `drawn` holds out in `box` (in the page, unseen, of no height) and takes it out
 * again, all in one task: nothing else can see it, and it is never painted.
 */
function layOutOnce(drawn: HTMLElement, box: HTMLElement): void {
  const copy = drawn.cloneNode(true) as HTMLElement;
  // Drawn hidden, each of the view's top elements is kept out of layout.
  for (const element of copy.children) if (element instanceof HTMLElement) element.style.removeProperty('display');
  box.replaceChildren(copy);
  copy.lastElementChild?.getBoundingClientRect();
  box.replaceChildren();
}
