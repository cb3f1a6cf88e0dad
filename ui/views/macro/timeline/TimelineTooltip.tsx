import type { Block, LaneWeek, Plan } from '../../../engine/types';
import type { WeekActual } from './timelineData';
import { tooltipTopPx } from './timelineGeometry';
import { dragTooltipText, weekTooltipText, type TooltipRow } from './timelineTexts';

export interface TimelineTooltipProps {
  weekStart: string;
  left: number;
  run: LaneWeek;
  ride: LaneWeek;
  actual: WeekActual | null;
  plan: Plan;
}

function Row({ row }: { row: TooltipRow }) {
  return (
    <div className="tooltip-row">
      <span className="muted">{row.label}</span> <strong>{row.value}</strong>
    </div>
  );
}

/** The plan and the actuals of the week under the pointer. */
export function TimelineTooltip({ weekStart, left, run, ride, actual, plan }: TimelineTooltipProps) {
  const text = weekTooltipText(weekStart, run, ride, actual, plan);
  return (
    <div className="tooltip tl-tooltip" role="tooltip" style={{ left, top: tooltipTopPx }}>
      <div className="tooltip-title">{text.title}</div>
      <Row row={text.runRow} />
      {text.runBlockLine && <div className="tooltip-row small muted">{text.runBlockLine}</div>}
      <Row row={text.rideRow} />
      <div className="tooltip-row small muted">{text.rideLine}</div>
      {text.actualRows.map((row) => (
        <Row key={row.label} row={row} />
      ))}
    </div>
  );
}

/** Where the dragged block would go, shown while the drag lasts. */
export function DragTooltip({ block, left }: { block: Block; left: number }) {
  const text = dragTooltipText(block);
  return (
    <div className="tooltip tl-tooltip tl-drag-tooltip" role="status" style={{ left, top: tooltipTopPx }}>
      <div className="tooltip-title">{text.title}</div>
      {text.rows.map((row) => (
        <Row key={row.label} row={row} />
      ))}
      <div className="tooltip-row small muted">{text.hint}</div>
    </div>
  );
}
