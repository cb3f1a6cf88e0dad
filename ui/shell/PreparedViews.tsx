/**
 * The later views, each kept drawn ahead while it is not shown, so that a visit shows a view already
 * drawn instead of drawing it in the click. A view left, and a view drawn ahead that is handed other data,
 * is dropped and drawn ahead afresh, so every visit still opens a view as a first visit would, with
 * nothing of an earlier one's state and nothing started from older data.
 *
 * A view drawn ahead is hidden: none of its effects run (nothing is measured, listened to or asked of the
 * core until it is shown). Its node is in the page all along, beside the shown view's, laid out in the
 * shown view's width but of no height, so nothing of it is seen or reached by the pointer; it is hidden
 * from assistive technologies, and its tab stops are out of the keyboard's order. Showing it changes only
 * its own node and its tab stops, before the view's effects run, so they find it laid out: the browser
 * keeps the style and layout of everything in it, and the visit costs little more than its paint. (Hiding
 * it by a property its content inherits, as `inert` or `visibility` do, made the browser work out the
 * style of every element again when it was shown, which cost as much as the drawing spared.)
 *
 * A view that fails to draw, drawn hidden, is left undrawn and breaks nothing: it fails where it always
 * did, when it is shown.
 *
 * The widths its charts have, laid out, are handed to them, so they are drawn ahead at their width and
 * neither measured nor drawn again when shown.
 */
import { Activity, isValidElement, memo, type ReactNode, type RefObject, useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { measuredWidths, WidthsLaidOutAhead } from '../platform/hooks/useElementWidth';

/**
 * A view left is drawn ahead again only after this long without another visit: drawn at once, it took
 * the main thread from the view just shown while that was painted.
 */
const quietBeforeDrawingAhead = 1000;

export interface PreparedView<Id extends string> {
  id: Id;
  /** The view's element, or null while it cannot be drawn (its data not loaded). */
  element: ReactNode;
}

interface PreparedViewsProps<Id extends string> {
  /** Every view kept here, in the order they are drawn ahead. */
  views: readonly PreparedView<Id>[];
  /** The shown view, when it is one of `views`. */
  shown: Id | null;
  /** Whether the views not shown are drawn ahead yet. */
  ahead: boolean;
}

/** What is drawn of the views, besides the shown one. */
interface Drawn<Id extends string> {
  /** The shown view, as of the last render. */
  shown: Id | null;
  /** The views drawn ahead, hidden, in the order they were. */
  ahead: readonly Id[];
  /** The element each hidden copy was drawn with, the one being drawn included. */
  drawnWith: Readonly<Partial<Record<string, ReactNode>>>;
  /** Bumped to draw a view afresh: a new copy, with none of the old one's state. */
  copies: Readonly<Partial<Record<string, number>>>;
  /** No view was shown for a while: the next view may be drawn ahead. */
  quiet: boolean;
}

/**
 * The drawing state after a render with these views: a view left, and a view drawn ahead handed
 * anything else than what its copy was drawn with (in the render that shows it too), is drawn afresh, as
 * a first visit would draw it. A view that stays shown goes on as any shown view. The same object when
 * nothing changes.
 */
function nextDrawn<Id extends string>(drawn: Drawn<Id>, views: readonly PreparedView<Id>[], shown: Id | null, ahead: boolean): Drawn<Id> {
  let next = drawn;
  const redraw = (id: Id) => {
    const drawnWith = { ...next.drawnWith };
    delete drawnWith[id];
    next = { ...next, ahead: next.ahead.filter((other) => other !== id), drawnWith, copies: { ...next.copies, [id]: (next.copies[id] ?? 0) + 1 } };
  };
  if (shown !== drawn.shown) {
    next = { ...next, shown, quiet: false };
    if (drawn.shown !== null) redraw(drawn.shown);
  }
  for (const { id, element } of views) {
    const was = next.drawnWith[id];
    if (id !== drawn.shown && was !== undefined && !sameElement(was, element)) redraw(id);
  }
  const toDraw = ahead && next.quiet ? views.find(({ id, element }) => element !== null && id !== shown && !next.ahead.includes(id)) : undefined;
  if (toDraw && next.drawnWith[toDraw.id] === undefined) next = { ...next, drawnWith: { ...next.drawnWith, [toDraw.id]: toDraw.element } };
  return next;
}

/** The view being drawn ahead, if any. */
function drawingAhead<Id extends string>(drawn: Drawn<Id>, shown: Id | null): Id | undefined {
  return (Object.keys(drawn.drawnWith) as Id[]).find((id) => id !== shown && !drawn.ahead.includes(id));
}

/**
 * The shown view among `views` and, once `ahead`, the others drawn ahead, one after another: a hidden
 * view is drawn after everything else, in one commit of its own, and a commit is not cut short, so one
 * view at a time keeps each short.
 */
export function PreparedViews<Id extends string>({ views, shown, ahead }: PreparedViewsProps<Id>) {
  const host = useRef<HTMLDivElement>(null);
  const [nodes] = useState(() => new Map<string, HTMLElement>());
  const [drawn, setDrawn] = useState<Drawn<Id>>(() => ({ shown, ahead: [], drawnWith: {}, copies: {}, quiet: true }));
  const updated = nextDrawn(drawn, views, shown, ahead);
  if (updated !== drawn) setDrawn(updated);
  useEffect(() => {
    if (drawn.quiet) return;
    const timer = setTimeout(() => setDrawn((now) => ({ ...now, quiet: true })), quietBeforeDrawingAhead);
    return () => clearTimeout(timer);
  }, [drawn.quiet, shown]);
  const next = drawingAhead(drawn, shown);
  const nodeOf = (id: Id) => {
    let node = nodes.get(id);
    if (!node) {
      node = document.createElement('div');
      node.className = `prepared-view ${aheadClass}`;
      nodes.set(id, node);
    }
    return node;
  };

  // A view drawn ahead is laid out where it is; where its charts measured a width other than the one they
  // were drawn at, they are drawn again at it, and the view counts as drawn once they are.
  const [widths, setWidths] = useState<Readonly<Record<string, ReadonlyMap<string, number>>>>({});
  const widthsNow = useRef(widths);
  useLayoutEffect(() => {
    widthsNow.current = widths;
  });
  const drawnAheadOnce = useCallback((id: string, node: HTMLElement) => {
    const laidOut = layOutInPlace(node);
    if (!sameWidths(laidOut, widthsNow.current[id])) setWidths((now) => ({ ...now, [id]: laidOut }));
    else setDrawn((now) => (now.ahead.includes(id as Id) ? now : { ...now, ahead: [...now.ahead, id as Id] }));
  }, []);

  return (
    <>
      <div ref={host} className="prepared-view-host" />
      {views.map(({ id, element }) => {
        const isShown = id === shown;
        if (element === null || (!isShown && drawn.drawnWith[id] === undefined)) return null;
        return (
          <ViewSlot
            key={`${id}:${drawn.copies[id] ?? 0}`}
            id={id}
            node={nodeOf(id)}
            host={host}
            shown={isShown}
            element={element}
            widths={widths[id] ?? null}
            drawing={id === next}
            onDrawn={drawnAheadOnce}
          />
        );
      })}
    </>
  );
}

interface ViewSlotProps {
  id: string;
  /** The view's own node, in the page while the view is drawn, shown or hidden. */
  node: HTMLElement;
  host: RefObject<HTMLElement | null>;
  shown: boolean;
  element: ReactNode;
  widths: ReadonlyMap<string, number> | null;
  /** Whether this is the view being drawn ahead, whose drawing `onDrawn` reports. */
  drawing: boolean;
  onDrawn: (id: string, node: HTMLElement) => void;
}

/**
 * A view, hidden or shown, with its node in the page. The node is put in, and shown, before the view's own
 * effects run: the effects of an element's earlier siblings run before its own. Drawn again only when what
 * it is handed changed: the root draws every view's element anew on each of its renders, and the views
 * drawn ahead would otherwise all be drawn again, hidden, after each.
 */
const ViewSlot = memo(
  function ViewSlot({ id, node, host, shown, element, widths, drawing, onDrawn }: ViewSlotProps) {
    return (
      <>
        <InPage node={node} host={host} shown={shown} />
        <Activity mode={shown ? 'visible' : 'hidden'}>
          {createPortal(
            <WidthsLaidOutAhead value={widths}>
              <SameView element={element} />
            </WidthsLaidOutAhead>,
            node,
          )}
        </Activity>
        {drawing && <OnceDrawn key={widths ? 'sized' : 'drawn'} node={node} changed={widths !== null} onDrawn={() => onDrawn(id, node)} />}
      </>
    );
  },
  (before, after) =>
    before.node === after.node &&
    before.host === after.host &&
    before.shown === after.shown &&
    before.widths === after.widths &&
    before.drawing === after.drawing &&
    before.onDrawn === after.onDrawn &&
    sameElement(before.element, after.element),
);

/** The view itself, not drawn again when it is shown: only its slot is. */
const SameView = memo(
  ({ element }: { element: ReactNode }) => element,
  (before, after) => sameElement(before.element, after.element),
);

function sameElement(before: ReactNode, after: ReactNode): boolean {
  if (!isValidElement(before) || !isValidElement(after)) return before === after;
  if (before.type !== after.type || before.key !== after.key) return false;
  const [was, is] = [before.props as Record<string, unknown>, after.props as Record<string, unknown>];
  const names = Object.keys(is);
  return names.length === Object.keys(was).length && names.every((name) => Object.is(was[name], is[name]));
}

function InPage({ node, host, shown }: { node: HTMLElement; host: RefObject<HTMLElement | null>; shown: boolean }) {
  useLayoutEffect(() => {
    host.current?.append(node);
    return () => node.remove();
  }, [host, node]);
  useLayoutEffect(() => {
    node.classList.toggle(aheadClass, !shown);
    if (shown) {
      node.removeAttribute('aria-hidden');
      node.style.removeProperty('width');
      giveBackTabOrder(node);
    } else node.setAttribute('aria-hidden', 'true');
  }, [node, shown]);
  return null;
}

const aheadClass = 'prepared-view-ahead';
const tabStops = 'a[href], button, input, select, textarea, summary, [tabindex]';

/** The tab stops of each view drawn ahead, held out of the keyboard's order, with the tabindex each had. */
const heldStops = new WeakMap<HTMLElement, Map<HTMLElement, string | null>>();

/**
 * Takes the tab stops of the hidden view in `node` out of the keyboard's order. Hiding them by a property
 * their view inherits would cost the view's style when shown; their own attribute costs only theirs.
 */
function holdOutOfTabOrder(node: HTMLElement) {
  const held = new Map([...(heldStops.get(node) ?? [])].filter(([stop]) => node.contains(stop)));
  for (const stop of node.querySelectorAll<HTMLElement>(tabStops)) {
    if (held.has(stop)) continue;
    held.set(stop, stop.getAttribute('tabindex'));
    stop.tabIndex = -1;
  }
  heldStops.set(node, held);
}

function giveBackTabOrder(node: HTMLElement) {
  for (const [stop, tabindex] of heldStops.get(node) ?? []) {
    if (tabindex === null) stop.removeAttribute('tabindex');
    else stop.setAttribute('tabindex', tabindex);
  }
  heldStops.delete(node);
}

/**
 * Calls `onDrawn` once the hidden view drawn into `node` is committed (its content arrives after the
 * rest), or with `changed`, once it has changed; a change that never comes is given up after a second.
 */
function OnceDrawn({ node, changed, onDrawn }: { node: HTMLElement; changed: boolean; onDrawn: () => void }) {
  const latest = useRef(onDrawn);
  useLayoutEffect(() => {
    latest.current = onDrawn;
  });
  useEffect(() => {
    if (!changed && node.childNodes.length > 0) {
      latest.current();
      return;
    }
    const done = () => {
      observer.disconnect();
      clearTimeout(timer);
      latest.current();
    };
    const observer = new MutationObserver(done);
    observer.observe(node, { childList: true, subtree: changed, attributes: changed, characterData: changed });
    const timer = changed ? setTimeout(done, 1000) : undefined;
    return () => {
      observer.disconnect();
      clearTimeout(timer);
    };
  }, [node, changed]);
  return null;
}

function sameWidths(laidOut: ReadonlyMap<string, number>, drawn: ReadonlyMap<string, number> | undefined): boolean {
  if (!drawn) return laidOut.size === 0;
  return laidOut.size === drawn.size && [...laidOut].every(([name, width]) => drawn.get(name) === width);
}

/** Lays the view drawn ahead into `drawn` out where it is, and reads the widths of its measured elements. */
function layOutInPlace(drawn: HTMLElement): Map<string, number> {
  // Drawn hidden, each of the view's top elements is kept out of layout by React.
  for (const element of drawn.children) if (element instanceof HTMLElement) element.style.removeProperty('display');
  holdOutOfTabOrder(drawn);
  // Held at the width it is laid out at: the window resized, the views drawn ahead are not laid out again
  // with the shown one in every frame, only the one shown next, when it is. A copy drawn afresh is laid
  // out at the window's width of the moment.
  drawn.style.removeProperty('width');
  const { width } = drawn.getBoundingClientRect();
  if (width > 0) drawn.style.width = `${width}px`;
  return measuredWidths(drawn);
}
