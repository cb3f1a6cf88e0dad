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
  index: number;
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

/**
 * The weekly km bars. The drag lives here, so a pointer move re-renders these bars and nothing else of
 * the view; the km is set once, when the bar is let go.
 */
export const BarsRow = memo(function BarsRow({ rows, top, columns, selected, onSelect, onSetKm }: BarsRowProps) {
  const [drag, setDrag] = useState<BarDrag | null>(null);
  const swallowClick = useRef(false);
  const bars = useRef<(HTMLDivElement | null)[]>([]);

  const press = (index: number, event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    const row = rows[index];
    event.preventDefault();
    bars.current[index]?.focus();
    onSelect(row.weekStart);
    if (!isEditableWeek(row)) return;
    capturePointer(event);
    const bottom = event.currentTarget.getBoundingClientRect().bottom;
    setDrag({ index, km: row.targetKm ?? 0, bottom, startY: event.clientY, moved: false });
  };

  const move = (index: number, event: ReactPointerEvent<HTMLDivElement>) => {
    if (drag?.index !== index) return;
    const moved = drag.moved || Math.abs(event.clientY - drag.startY) > dragSlopPx;
    if (!moved) return;
    const km = kmAtPointer(drag.bottom, event.clientY, top);
    if (km !== drag.km || !drag.moved) setDrag({ ...drag, km, moved });
  };

  const release = (index: number) => {
    if (drag?.index !== index) return;
    setDrag(null);
    if (!drag.moved) return;
    swallowClick.current = true;
    const row = rows[index];
    if (drag.km !== row.targetKm) onSetKm(row, drag.km);
  };

  const keyDown = (row: WindowWeek, event: KeyboardEvent) => {
    if (!isEditableWeek(row)) return;
    const target = row.targetKm ?? 0;
    const km = kmAfterKey(target, event.key, event.shiftKey);
    if (km === null) return;
    event.preventDefault();
    if (km !== target) onSetKm(row, km);
  };

  return (
    <BuildChartRow label="km / week" className="bt-bars-row">
      <div className="bt-cols bt-bars" style={columns}>
        {rows.map((row, index) => {
          const dragged = drag?.index === index && drag.moved ? drag.km : null;
          const km = shownKm(row, dragged);
          const editable = isEditableWeek(row);
          const label = barLabel(row, km, editable);
          const height = barHeightPx(km, top);
          const inside = kmLabelBottomPx(height) < height;
          const isSelected = row.weekStart === selected;
          const classes = ['bt-bar'];
          if (row.past) classes.push('past');
          if (isSelected) classes.push('selected');
          if (editable) classes.push('editable');
          return (
            <div
              key={row.weekStart}
              className={`bt-col${isSelected ? ' selected' : ''}`}
              onPointerDown={(event) => press(index, event)}
              onPointerMove={(event) => move(index, event)}
              onPointerUp={() => release(index)}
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
                ref={(element) => void (bars.current[index] = element)}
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
                onKeyDown={(event) => keyDown(row, event)}
              />
              <span className={`bt-km num${inside ? ' inside' : ''}`} style={{ bottom: kmLabelBottomPx(height), color: inkOf(row, inside) }} aria-hidden="true">
                {km === 0 ? '' : km}
              </span>
              {row.doneKm !== null && <span className="bt-done" style={{ bottom: barHeightPx(row.doneKm, top) }} aria-hidden="true" />}
            </div>
          );
        })}
      </div>
    </BuildChartRow>
  );
});
