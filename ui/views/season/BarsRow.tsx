import { type CSSProperties, type KeyboardEvent, memo, type PointerEvent as ReactPointerEvent, useRef, useState } from 'react';
import type { WindowWeek } from '../../engine/season/windowWeeks';
import { barHeightPx, isEditableWeek, kmAfterKey, kmAtPointer, kmLabelBottomPx, raceMarkBottomPx, shownKm } from './buildChartGeometry';
import { BuildChartRow } from './BuildChartRow';
import { capturePointer } from './chartPointer';
import { blockKindColor, phaseInkColor } from './phases';
import { barLabel } from './seasonViewTexts';

export interface BarsRowProps {
  rows: readonly WindowWeek[];
  /** The km at the top of the bar area. */
  top: number;
  columns: CSSProperties;
  selected: string | null;
  onSelect: (monday: string) => void;
  onSetKm: (row: WindowWeek, km: number) => void;
}

interface BarDrag {
  km: number;
  /** The bar area's bottom edge on screen. */
  bottom: number;
  startY: number;
  moved: boolean;
}

/** The km written inside a bar takes the band's ink; a faded or plain bar lets the page's text show through. */
function inkOf(row: WindowWeek, inside: boolean): string | undefined {
  if (!inside) return undefined;
  return row.past || !row.block ? 'var(--text-primary)' : phaseInkColor(row.block.kind);
}

/** A press that moves less than this is a click, not a drag. */
const dragSlopPx = 3;

/** The weekly km bars, one column per week of the build. */
export const BarsRow = memo(function BarsRow({ rows, top, columns, selected, onSelect, onSetKm }: BarsRowProps) {
  return (
    <BuildChartRow label="km / week" className="bt-bars-row">
      <div className="bt-cols bt-bars" style={columns}>
        {rows.map((row) => (
          <WeekBar key={row.weekStart} row={row} top={top} selected={row.weekStart === selected} onSelect={onSelect} onSetKm={onSetKm} />
        ))}
      </div>
    </BuildChartRow>
  );
});

interface WeekBarProps {
  row: WindowWeek;
  top: number;
  selected: boolean;
  onSelect: (monday: string) => void;
  onSetKm: (row: WindowWeek, km: number) => void;
}

/**
 * One week's bar. Its drag lives here, so a pointer move re-renders this bar and nothing else of the
 * view; the km is set once, when the bar is let go.
 */
const WeekBar = memo(function WeekBar({ row, top, selected, onSelect, onSetKm }: WeekBarProps) {
  const [drag, setDrag] = useState<BarDrag | null>(null);
  const swallowClick = useRef(false);
  const bar = useRef<HTMLDivElement>(null);
  const editable = isEditableWeek(row);

  const press = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    bar.current?.focus();
    onSelect(row.weekStart);
    if (!editable) return;
    capturePointer(event);
    const bottom = event.currentTarget.getBoundingClientRect().bottom;
    setDrag({ km: row.targetKm ?? 0, bottom, startY: event.clientY, moved: false });
  };

  const move = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (!drag) return;
    const moved = drag.moved || Math.abs(event.clientY - drag.startY) > dragSlopPx;
    if (!moved) return;
    const km = kmAtPointer(drag.bottom, event.clientY, top);
    if (km !== drag.km || !drag.moved) setDrag({ ...drag, km, moved });
  };

  const release = () => {
    if (!drag) return;
    setDrag(null);
    if (!drag.moved) return;
    swallowClick.current = true;
    if (drag.km !== row.targetKm) onSetKm(row, drag.km);
  };

  const keyDown = (event: KeyboardEvent) => {
    if (!editable) return;
    const target = row.targetKm ?? 0;
    const km = kmAfterKey(target, event.key, event.shiftKey);
    if (km === null) return;
    event.preventDefault();
    if (km !== target) onSetKm(row, km);
  };

  const km = shownKm(row, drag?.moved ? drag.km : null);
  const label = barLabel(row, km, editable);
  const height = barHeightPx(km, top);
  const inside = kmLabelBottomPx(height) < height;
  const classes = ['bt-bar'];
  if (row.past) classes.push('past');
  if (selected) classes.push('selected');
  if (editable) classes.push('editable');
  return (
    <div
      className={`bt-col${selected ? ' selected' : ''}`}
      onPointerDown={press}
      onPointerMove={move}
      onPointerUp={release}
      onPointerCancel={() => setDrag(null)}
      onClick={(event) => {
        if (swallowClick.current) {
          swallowClick.current = false;
          event.stopPropagation();
          return;
        }
        onSelect(row.weekStart);
      }}
    >
      {row.race && (
        <span className="bt-race" style={{ bottom: raceMarkBottomPx(height) }} aria-hidden="true">
          ▲
        </span>
      )}
      <div
        ref={bar}
        className={classes.join(' ')}
        role={editable ? 'slider' : 'button'}
        tabIndex={0}
        aria-label={label}
        title={label}
        aria-valuenow={editable ? km : undefined}
        aria-valuemin={editable ? 0 : undefined}
        aria-orientation={editable ? 'vertical' : undefined}
        style={{ height, background: row.block ? blockKindColor(row.block.kind) : 'var(--context)' }}
        onFocus={() => onSelect(row.weekStart)}
        onKeyDown={keyDown}
      />
      <span className={`bt-km num${inside ? ' inside' : ''}`} style={{ bottom: kmLabelBottomPx(height), color: inkOf(row, inside) }} aria-hidden="true">
        {km === 0 ? '' : km}
      </span>
      {row.doneKm !== null && <span className="bt-done" style={{ bottom: barHeightPx(row.doneKm, top) }} aria-hidden="true" />}
    </div>
  );
});
