/**
 * The later views, each kept drawn ahead while it is not shown, so that a visit shows a view already
 * drawn instead of drawing it in the click. A view left, and a view drawn ahead that is handed other data,
 * is dropped and drawn ahead afresh, so every visit still opens a view as a first visit would, with
 * nothing of an earlier one's state and nothing started from older data.
 *
 * A view drawn ahead is hidden: none of its effects run (nothing is measured, listened to or asked of the
 * core until it is shown), and it lives in a node of its own outside the document, which nothing can see
 * or query. The shown view's node is put into the page before its effects run, so they find it laid out.
 * A view that fails to draw, drawn hidden, is left undrawn and breaks nothing: it fails where it always
 * did, when it is shown.
 *
 * The browser has a first time of its own: the first layout of a view's markup (its words measured in
 * their faces, its styles matched) cost its first visit more than a later one. So a copy of each view
 * drawn ahead is laid out once, unseen, in the shown view's width, and taken out in the same task. The
 * widths its charts have in that copy are handed to them, so they are drawn ahead at their width and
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
  const layoutBox = useRef<HTMLDivElement>(null);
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
      node.className = 'prepared-view';
      nodes.set(id, node);
    }
    return node;
  };

  // A view drawn ahead is laid out once, as a copy; where its charts measured a width other than the one
  // they were drawn at, they are drawn again at it, and the view counts as drawn once they are.
  const [widths, setWidths] = useState<Readonly<Record<string, ReadonlyMap<string, number>>>>({});
  const widthsNow = useRef(widths);
  useLayoutEffect(() => {
    widthsNow.current = widths;
  });
  const drawnAheadOnce = useCallback((id: string, node: HTMLElement) => {
    const laidOut = layoutBox.current ? layOutOnce(node, layoutBox.current) : new Map<string, number>();
    if (!sameWidths(laidOut, widthsNow.current[id])) setWidths((now) => ({ ...now, [id]: laidOut }));
    else setDrawn((now) => (now.ahead.includes(id as Id) ? now : { ...now, ahead: [...now.ahead, id as Id] }));
  }, []);

  return (
    <>
      <div ref={host} className="prepared-view-host" />
      <div ref={layoutBox} className="views-layout-box" aria-hidden="true" />
      {views.map(({ id, element }) => {
        const isShown = id === shown;
        if (element === null || (!isShown && drawn.drawnWith[id] === undefined)) return null;
        return (
          <ViewSlot
            key={`${id}:${drawn.copies[id] ?? 0}`}
            id={id}
            node={nodeOf(id)}
            host={isShown ? host : null}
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
  /** The view's own node, outside the document but while shown. */
  node: HTMLElement;
  /** Where the node goes while the view is shown; null while it is hidden. */
  host: RefObject<HTMLElement | null> | null;
  element: ReactNode;
  widths: ReadonlyMap<string, number> | null;
  /** Whether this is the view being drawn ahead, whose drawing `onDrawn` reports. */
  drawing: boolean;
  onDrawn: (id: string, node: HTMLElement) => void;
}

/**
 * A view, hidden or shown, with its node put into the page while it is shown. The node goes in before the
 * view's own effects run: the effects of an element's earlier siblings run before its own. Drawn again
 * only when what it is handed changed: the root draws every view's element anew on each of its renders,
 * and the views drawn ahead would otherwise all be drawn again, hidden, after each.
 */
const ViewSlot = memo(
  function ViewSlot({ id, node, host, element, widths, drawing, onDrawn }: ViewSlotProps) {
    return (
      <>
        {host && <InPage node={node} host={host} />}
        <Activity mode={host ? 'visible' : 'hidden'}>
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

function InPage({ node, host }: { node: HTMLElement; host: RefObject<HTMLElement | null> }) {
  useLayoutEffect(() => {
    host.current?.append(node);
    return () => node.remove();
  }, [host, node]);
  return null;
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

/**
 * Lays a copy of what `drawn` holds out in `box` (in the page, unseen, of no height), reads the widths of
 * its measured elements and takes it out again, all in one task: nothing else can see it, and it is never
 * painted.
 */
function layOutOnce(drawn: HTMLElement, box: HTMLElement): Map<string, number> {
  const copy = drawn.cloneNode(true) as HTMLElement;
  // Drawn hidden, each of the view's top elements is kept out of layout.
  for (const element of copy.children) if (element instanceof HTMLElement) element.style.removeProperty('display');
  box.replaceChildren(copy);
  copy.lastElementChild?.getBoundingClientRect();
  const widths = measuredWidths(copy);
  box.replaceChildren();
  return widths;
}
