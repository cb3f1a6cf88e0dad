import { type CSSProperties, type KeyboardEvent, memo, type RefObject, useEffect, useRef, useState } from 'react';
import { wholeSteps } from '../../engine/drag/pointerDrag';
import { addWeeks, weeksBetween } from '../../engine/dates/dates';
import type { BlockRun, WindowWeek } from '../../engine/season/windowWeeks';
import type { Block } from '../../engine/types';
import { type EdgeMove, edgeMoveAllowed, firstOpenColumn, weeksMoved } from './buildChartGeometry';
import { BuildChartRow } from './BuildChartRow';
import { useLatest } from '../../platform/hooks/useLatest';
import { usePointerDrag } from '../../platform/hooks/usePointerDrag';
import { blockKindColor, phaseInkColor, shortBlockName } from '../shared/phases';
import { bandTitle, edgeLabel } from './seasonViewTexts';

export interface PhaseRowProps {
  rows: readonly WindowWeek[];
  runs: readonly BlockRun[];
  columns: CSSProperties;
  /** The measured width of the band grid. */
  width: number;
  gridRef: RefObject<HTMLDivElement | null>;
  onMoveBoundary: (block: Block, next: Block, weeks: number) => void;
}

interface EdgeDrag {
  run: number;
  weeks: number;
}

/** Two runs share an edge the user may move when the first block ends right where the second begins. */
function touches(a: BlockRun, b: BlockRun): boolean {
  return a.from + a.weeks === b.from && a.block.lane === b.block.lane && b.block.startWeek === addWeeks(a.block.startWeek, a.block.weeks);
}

/** An edge by the two blocks it parts, which stay the same while it moves. */
function edgeKey(run: BlockRun, next: BlockRun): string {
  return `${run.block.id}|${next.block.id}`;
}

/** Where each band lies while an edge is dragged: the dragged edge's two bands trade weeks. */
function shownSpan(runs: readonly BlockRun[], index: number, drag: EdgeDrag | null): { from: number; weeks: number } {
  const { from, weeks } = runs[index];
  if (!drag || drag.weeks === 0) return { from, weeks };
  if (drag.run === index) return { from, weeks: weeks + drag.weeks };
  if (drag.run === index - 1) return { from: from + drag.weeks, weeks: weeks - drag.weeks };
  return { from, weeks };
}

/** The phase bands and the handles on the edges between them; the edge drag lives here. */
export const PhaseRow = memo(function PhaseRow({ rows, runs, columns, width, gridRef, onMoveBoundary }: PhaseRowProps) {
  const [drag, setDrag] = useState<EdgeDrag | null>(null);
  const firstOpen = firstOpenColumn(rows);
  const edgeOf = (index: number): EdgeMove => ({
    weeks: runs[index].block.weeks,
    nextWeeks: runs[index + 1].block.weeks,
    boundary: runs[index + 1].from,
    firstOpen,
  });

  // An edge moves by whole weeks: a press becomes a drag once the pointer has moved one.
  const weekPx = width / rows.length;
  const latest = useLatest({ weekPx, edgeOf, runs, onMoveBoundary });
  const [threshold] = useState(() => wholeSteps((dx) => weeksMoved(0, dx, latest.current.weekPx)));
  // The weeks an edge may take: a move it may not make keeps the last allowed one.
  const allowed = (index: number, dx: number, before: number) => {
    const weeks = weeksMoved(0, dx, latest.current.weekPx);
    return edgeMoveAllowed(latest.current.edgeOf(index), weeks) ? weeks : before;
  };
  const shown = useRef(0);
  const pointer = usePointerDrag<number>(threshold, {
    onMove(index, point) {
      const weeks = allowed(index, point.dx, point.first ? 0 : shown.current);
      if (!point.first && weeks === shown.current) return;
      shown.current = weeks;
      setDrag({ run: index, weeks });
    },
    onDrop(index, point) {
      const weeks = allowed(index, point.dx, point.first ? 0 : shown.current);
      setDrag(null);
      const { runs: current, onMoveBoundary: move } = latest.current;
      if (weeks !== 0) move(current[index].block, current[index + 1].block, weeks);
    },
    onClick: () => setDrag(null),
    onCancel: () => setDrag(null),
  });

  // A moved edge is drawn anew (and briefly not at all while its two blocks are written), which drops the
  // focus: the edge moved by keyboard takes it back, until the user puts the focus somewhere else.
  const edgeButtons = useRef(new Map<string, HTMLButtonElement>());
  const keptEdge = useRef<string | null>(null);
  useEffect(() => {
    if (keptEdge.current === null) return;
    const button = edgeButtons.current.get(keptEdge.current);
    const active = document.activeElement;
    if (active !== null && active !== document.body && active !== button) keptEdge.current = null;
    else button?.focus();
  });

  // Presses faster than their writes are drawn each go on from where the press before asked the edge to be,
  // not from where it is still drawn: three presses move it three weeks. Once drawn there, the drawing leads
  // again (also after a refused write, once the focus left the edge).
  const requested = useRef<{ edge: string; startWeek: string } | null>(null);
  useEffect(() => {
    const asked = requested.current;
    if (asked && runs.some((run, index) => index > 0 && edgeKey(runs[index - 1], run) === asked.edge && run.block.startWeek === asked.startWeek)) {
      requested.current = null;
    }
  }, [runs]);
  const keyDown = (index: number, event: KeyboardEvent) => {
    const step = event.key === 'ArrowLeft' ? -1 : event.key === 'ArrowRight' ? 1 : 0;
    if (step === 0) return;
    event.preventDefault();
    const edge = edgeKey(runs[index], runs[index + 1]);
    const drawnStart = runs[index + 1].block.startWeek;
    const from = requested.current?.edge === edge ? requested.current.startWeek : drawnStart;
    const weeks = weeksBetween(drawnStart, addWeeks(from, step));
    if (!edgeMoveAllowed(edgeOf(index), weeks)) return;
    keptEdge.current = edge;
    requested.current = { edge, startWeek: addWeeks(from, step) };
    onMoveBoundary(runs[index].block, runs[index + 1].block, weeks);
  };

  return (
    <BuildChartRow label="Phase">
      <div ref={gridRef} data-measured="build-phases" className="bt-cols bt-phases" style={columns}>
        {runs.map((run, index) => {
          const { from, weeks } = shownSpan(runs, index, drag);
          if (weeks <= 0) return null;
          const { block } = run;
          const next = runs[index + 1];
          return (
            <div
              key={`${block.id}:${run.from}`}
              className={`bt-band${drag && (drag.run === index || drag.run === index - 1) ? ' moving' : ''}`}
              style={{ gridColumn: `${from + 1} / span ${weeks}`, background: blockKindColor(block.kind), color: phaseInkColor(block.kind) }}
              title={bandTitle(block)}
            >
              <span className="bt-band-name">{weeks >= 2 ? shortBlockName(block) : ''}</span>
              {next && touches(run, next) && (
                <button
                  ref={(element) => {
                    if (element) edgeButtons.current.set(edgeKey(run, next), element);
                    else edgeButtons.current.delete(edgeKey(run, next));
                  }}
                  type="button"
                  className={`bt-edge${drag?.run === index ? ' dragging' : ''}`}
                  aria-label={edgeLabel(block)}
                  title={edgeLabel(block)}
                  onPointerDown={(event) => {
                    if (event.button !== 0) return;
                    event.stopPropagation();
                    if (pointer.press(event, index)) setDrag({ run: index, weeks: 0 });
                  }}
                  onClickCapture={pointer.rootHandlers.onClickCapture}
                  onClick={(event) => {
                    event.stopPropagation();
                    pointer.click(event, index);
                  }}
                  onKeyDown={(event) => keyDown(index, event)}
                  onBlur={(event) => {
                    // Put elsewhere by the person, not dropped by the edge's own redraw.
                    if (event.relatedTarget !== null) requested.current = null;
                  }}
                />
              )}
            </div>
          );
        })}
      </div>
    </BuildChartRow>
  );
});
