import { type CSSProperties, type KeyboardEvent, memo, type PointerEvent as ReactPointerEvent, useRef, useState } from 'react';
import { beyondVertical } from '../../engine/drag/pointerDrag';
import type { WindowWeek } from '../../engine/season/windowWeeks';
import { barHeightPx, isEditableWeek, kmAfterKey, kmAtPointer, kmLabelBottomPx, raceMarkBottomPx, shownKm } from './buildChartGeometry';
import { BuildChartRow } from './BuildChartRow';
import { usePointerDrag } from '../../platform/hooks/usePointerDrag';
import { blockKindColor, phaseInkColor } from '../shared/phases';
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


/** The km written inside a bar takes the band's ink; a faded or plain bar lets the page's text show through. */
function inkOf(row: WindowWeek, inside: boolean): string | undefined {
  if (!inside) return undefined;
  return row.past || !row.block ? 'var(--text-primary)' : phaseInkColor(row.block.kind);
}

/** A press that moves less than 3 px up or down is a click, not a drag. */
const barDragThreshold = beyondVertical(3);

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
  // The km shown while a drag lasts; the bar area's bottom edge on screen is measured at the press.
  const [draggedKm, setDraggedKm] = useState<number | null>(null);
  const bottom = useRef(0);
  const bar = useRef<HTMLDivElement>(null);
  const editable = isEditableWeek(row);

  const pointer = usePointerDrag<null>(barDragThreshold, {
    onMove(_, point) {
      setDraggedKm(kmAtPointer(bottom.current, point.y, top));
    },
    onDrop(_, point) {
      setDraggedKm(null);
      const km = kmAtPointer(bottom.current, point.y, top);
      if (km !== row.targetKm) onSetKm(row, km);
    },
    onClick: () => onSelect(row.weekStart),
    onCancel: () => setDraggedKm(null),
  });

  const press = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    bar.current?.focus();
    onSelect(row.weekStart);
    if (!editable) return;
    bottom.current = event.currentTarget.getBoundingClientRect().bottom;
    pointer.press(event, null);
  };

  const keyDown = (event: KeyboardEvent) => {
    if (!editable) return;
    const target = row.targetKm ?? 0;
    const km = kmAfterKey(target, event.key, event.shiftKey);
    if (km === null) return;
    event.preventDefault();
    if (km !== target) onSetKm(row, km);
  };

  const km = shownKm(row, draggedKm);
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
      {...pointer.rootHandlers}
      onPointerDown={press}
      onClick={(event) => pointer.click(event, null)}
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
