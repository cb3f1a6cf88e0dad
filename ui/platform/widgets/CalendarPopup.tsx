import { type KeyboardEvent, useLayoutEffect, useRef, useState } from 'react';
import { monthGrid, monthNames, shiftMonth, weekdayInitials } from '../../engine/dates/calendarMonth';
import { isoToDmy } from '../../engine/dates/dateInput';
import { addDays } from '../../engine/dates/dates';
import { todayIso } from './today';

const isoDatePattern = /^\d{4}-\d{2}-\d{2}$/;
const earliestListedYear = 1930;
const yearsAheadWithoutMax = 6;

interface CalendarPopupProps {
  /** The date shown as selected: an ISO date, or anything else for none. */
  value: string;
  /** The last day that can be picked. */
  max?: string;
  onPick: (iso: string) => void;
}

/** A month page to pick a day from, opened by the date field. */
export function CalendarPopup({ value, max, onPick }: CalendarPopupProps) {
  const today = todayIso();
  const [shown, setShown] = useState(() => firstShownMonth(value, max, today));
  const [year, month] = shown;
  const maxMonth = max ? monthIndexOf(max) : null;
  const atMax = maxMonth !== null && year * 12 + month >= maxMonth;
  const days = monthGrid(year, month);
  // The grid is one Tab stop, on the day the arrow keys last reached (else the chosen day, today or the 1st);
  // the arrows move it a day or a week, into the next or previous month at the edges.
  const [reached, setReached] = useState<string | null>(null);
  const stop = gridStop(days, [reached, value, today], max);
  const grid = useRef<HTMLDivElement>(null);
  const popup = useRef<HTMLDivElement>(null);
  // Opened near the bottom of the view, the page scrolls just enough for the whole month to be seen.
  useLayoutEffect(() => popup.current?.scrollIntoView?.({ block: 'nearest' }), []);
  const moved = useRef(false);
  useLayoutEffect(() => {
    if (!moved.current) return;
    moved.current = false;
    grid.current?.querySelector<HTMLElement>('[tabindex="0"]')?.focus();
  }, [reached]);
  const onGridKey = (event: KeyboardEvent<HTMLDivElement>) => {
    const step = dayKeySteps[event.key];
    if (step === undefined || stop === null) return;
    event.preventDefault();
    const to = addDays(stop, step);
    if (max && to > max) return;
    if (!days.some((cell) => cell.iso === to)) setShown([Number(to.slice(0, 4)), Number(to.slice(5, 7)) - 1]);
    moved.current = true;
    setReached(to);
  };

  return (
    <div ref={popup} className="calendar-popup" role="dialog" aria-label="Choose a date" tabIndex={-1}>
      <div className="calendar-head">
        <button type="button" aria-label="Previous month" onClick={() => setShown(shiftMonth(year, month, -1))}>
          ‹
        </button>
        <select aria-label="Month" value={month} onChange={(event) => setShown([year, Number(event.target.value)])}>
          {monthNames.map((name, index) => (
            <option key={name} value={index}>
              {name}
            </option>
          ))}
        </select>
        <select aria-label="Year" value={year} onChange={(event) => setShown([Number(event.target.value), month])}>
          {listedYears(year, max, today).map((listed) => (
            <option key={listed} value={listed}>
              {listed}
            </option>
          ))}
        </select>
        <button
          type="button"
          aria-label="Next month"
          disabled={atMax}
          onClick={() => setShown(shiftMonth(year, month, 1))}
        >
          ›
        </button>
      </div>
      <div ref={grid} className="calendar-grid" onKeyDown={onGridKey}>
        {weekdayInitials.map((initials) => (
          <div key={initials} className="calendar-dow">
            {initials}
          </div>
        ))}
        {days.map(({ iso, inMonth }) => (
          <button
            key={iso}
            type="button"
            className={dayClass(inMonth, iso === value, iso === today)}
            disabled={max ? iso > max : false}
            aria-label={isoToDmy(iso)}
            aria-pressed={iso === value ? true : undefined}
            tabIndex={iso === stop ? 0 : -1}
            onClick={(event) => {
              // The picked day's button leaves the page at once, so a label around the field would take
              // the click for itself and focus the text box instead of the calendar button.
              event.preventDefault();
              onPick(iso);
            }}
          >
            {Number(iso.slice(8, 10))}
          </button>
        ))}
      </div>
    </div>
  );
}

const dayKeySteps: Readonly<Record<string, number>> = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -7, ArrowDown: 7 };

/** The grid's Tab stop: the first of `wanted` shown in the month and pickable, else the month's first day. */
function gridStop(days: readonly { iso: string; inMonth: boolean }[], wanted: readonly (string | null)[], max: string | undefined): string | null {
  const pickable = (iso: string) => !max || iso <= max;
  const found = wanted.find((iso) => iso !== null && pickable(iso) && days.some((cell) => cell.iso === iso));
  return found ?? days.find((cell) => cell.inMonth && pickable(cell.iso))?.iso ?? null;
}

function firstShownMonth(value: string, max: string | undefined, today: string): [number, number] {
  const anchor = isoDatePattern.test(value) ? value : max && max < today ? max : today;
  return [Number(anchor.slice(0, 4)), Number(anchor.slice(5, 7)) - 1];
}

function monthIndexOf(iso: string): number {
  return Number(iso.slice(0, 4)) * 12 + Number(iso.slice(5, 7)) - 1;
}

// Newest first. Both ends stretch to the shown year, so the list always holds the year on display
// (an out-of-range typed date, or paging past the usual last year without a max).
function listedYears(shownYear: number, max: string | undefined, today: string): number[] {
  const usualLast = max ? Number(max.slice(0, 4)) : Number(today.slice(0, 4)) + yearsAheadWithoutMax;
  const last = Math.max(usualLast, shownYear);
  const first = Math.min(earliestListedYear, shownYear);
  return Array.from({ length: last - first + 1 }, (_, i) => last - i);
}

function dayClass(inMonth: boolean, selected: boolean, today: boolean): string {
  return ['calendar-day', inMonth ? '' : 'outside', selected ? 'selected' : '', today ? 'today' : '']
    .filter(Boolean)
    .join(' ');
}
