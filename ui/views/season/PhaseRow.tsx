import { type CSSProperties, type KeyboardEvent, memo, type PointerEvent as ReactPointerEvent, type RefObject, useState } from 'react';
import { addWeeks } from '../../engine/dates/dates';
import type { BlockRun, WindowWeek } from '../../engine/season/windowWeeks';
import type { Block } from '../../engine/types';
import { type EdgeMove, edgeMoveAllowed, firstOpenColumn, weeksMoved } from './buildChartGeometry';
import { BuildChartRow } from './BuildChartRow';
import { capturePointer } from './chartPointer';
import { blockKindColor, phaseInkColor, shortBlockName } from './phases';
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
  startX: number;
  weeks: number;
}

/** Two runs share an edge the user may move when the first block ends right where the second begins. */
function touches(a: BlockRun, b: BlockRun): boolean {
  return a.from + a.weeks === b.from && a.block.lane === b.block.lane && b.block.startWeek === addWeeks(a.block.startWeek, a.block.weeks);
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

  const press = (index: number, event: ReactPointerEvent<HTMLButtonElement>) => {
    if (event.button !== 0) return;
    event.stopPropagation();
    capturePointer(event);
    setDrag({ run: index, startX: event.clientX, weeks: 0 });
  };

  const move = (index: number, event: ReactPointerEvent<HTMLButtonElement>) => {
    if (drag?.run !== index) return;
    const weeks = weeksMoved(drag.startX, event.clientX, width / rows.length);
    const taken = edgeMoveAllowed(edgeOf(index), weeks) ? weeks : drag.weeks;
    if (taken !== drag.weeks) setDrag({ ...drag, weeks: taken });
  };

  const release = (index: number) => {
    if (drag?.run !== index) return;
    setDrag(null);
    if (drag.weeks !== 0) onMoveBoundary(runs[index].block, runs[index + 1].block, drag.weeks);
  };

  const keyDown = (index: number, event: KeyboardEvent) => {
    const weeks = event.key === 'ArrowLeft' ? -1 : event.key === 'ArrowRight' ? 1 : 0;
    if (weeks === 0) return;
    event.preventDefault();
    if (edgeMoveAllowed(edgeOf(index), weeks)) onMoveBoundary(runs[index].block, runs[index + 1].block, weeks);
  };

  return (
    <BuildChartRow label="Phase">
      <div ref={gridRef} className="bt-cols bt-phases" style={columns}>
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
                  type="button"
                  className={`bt-edge${drag?.run === index ? ' dragging' : ''}`}
                  aria-label={edgeLabel(block)}
                  title={edgeLabel(block)}
                  onPointerDown={(event) => press(index, event)}
                  onPointerMove={(event) => move(index, event)}
                  onPointerUp={() => release(index)}
                  onPointerCancel={() => setDrag(null)}
                  onClick={(event) => event.stopPropagation()}
                  onKeyDown={(event) => keyDown(index, event)}
                />
              )}
            </div>
          );
        })}
      </div>
    </BuildChartRow>
  );
});
