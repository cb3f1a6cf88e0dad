import { useEffect, useRef, useState } from 'react';
import { type DateEntry, isoToDmy, isUnusableEntry, parseDateInput, readDateText } from '../../engine/dates/dateInput';
import { isStoredDate } from '../../engine/dates/storedDates';
import { CalendarIcon } from './CalendarIcon';
import { CalendarPopup } from './CalendarPopup';
import { afterPress } from './afterPress';
import { useEscapeLayer } from '../hooks/useEscapeLayer';

export type { DateEntry } from '../../engine/dates/dateInput';

interface DateFieldProps {
  /** An ISO date, or "" for none. */
  value: string;
  /**
   * Called at every change of the text and for a picked day: the ISO date the text now stands for, or ""
   * when it stands for none, with the reason (`DateEntry`). An owner that keeps "" for every entry but
   * "date" never holds a day the text no longer shows.
   */
  onChange: (iso: string, entry: DateEntry) => void;
  /** The last date accepted, as an ISO date. */
  max?: string;
  ariaLabel: string;
  /** The id of the owner's message that says why the date is refused, while it is shown: the field is then refused too. */
  describedBy?: string;
}

/**
 * A day-first date text box with a pop-up calendar. The typed text is kept apart from the value, and only
 * a value that the owner brings from elsewhere (another week, a reset) replaces it: the owner's answer to
 * this field's own report leaves the text as typed, whatever the owner made of the day (its Monday, or
 * nothing for an invalid text), so nothing is rewritten under the person's fingers. The day-first form is
 * written when the field is left. A two-digit year stands for no day until then ("29/02/20" on the way to
 * "29/02/2025" must not report 29 Feb 2020).
 */
export function DateField({ value, onChange, max, ariaLabel, describedBy }: DateFieldProps) {
  const [text, setText] = useState(() => isoToDmy(value));
  const [seenValue, setSeenValue] = useState(value);
  // The ISO date ("" for none) this field last reported, until the owner's value moves on.
  const [reported, setReported] = useState<string | null>(null);
  const [open, setOpen] = useState(false);
  const wrapperRef = useRef<HTMLDivElement>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);

  if (value !== seenValue) {
    setSeenValue(value);
    if (value !== reported) setText(isoToDmy(value));
    setReported(null);
  }

  const parsed = parseDateInput(text);
  const shownEntry = readDateText(text, { max, finished: false }).entry;
  // A day the owner refuses (one in the past, one past the plan's end) is as refused as a text that is no day.
  const invalid = isUnusableEntry(shownEntry) || describedBy !== undefined;

  // While open, the calendar is a layer over the view and its forms: Escape closes it before them, and so
  // does a press anywhere outside its field.
  useEffect(() => {
    if (!open) return;
    const pressed = (event: MouseEvent) => {
      if (!wrapperRef.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', pressed);
    return () => document.removeEventListener('mousedown', pressed);
  }, [open]);
  useEscapeLayer('calendar', open, () => {
    setOpen(false);
    buttonRef.current?.focus();
  });

  function report(iso: string, entry: DateEntry) {
    setReported(iso);
    onChange(iso, entry);
  }

  function changeText(next: string) {
    setText(next);
    const reading = readDateText(next, { max, finished: false });
    report(reading.iso, reading.entry);
  }

  // Leaving the field finishes a two-digit year: only now does it stand for its day. Left by a press on a
  // button, the owner hears of the day as the press ends, so the button cannot move under the press.
  function leave() {
    if (parsed !== null) setText(isoToDmy(parsed));
    if (shownEntry !== 'unfinished') return;
    const reading = readDateText(text, { max, finished: true });
    afterPress(() => report(reading.iso, reading.entry));
  }

  function pick(iso: string) {
    report(isStoredDate(iso) ? iso : '', isStoredDate(iso) ? 'date' : 'outside');
    setText(isoToDmy(iso));
    setOpen(false);
    buttonRef.current?.focus();
  }

  return (
    <div ref={wrapperRef} className={invalid ? 'date-field invalid' : 'date-field'}>
      <input
        type="text"
        inputMode="numeric"
        placeholder="dd/mm/yyyy"
        aria-label={ariaLabel}
        aria-invalid={invalid || undefined}
        aria-describedby={describedBy}
        value={text}
        onChange={(event) => changeText(event.target.value)}
        onBlur={leave}
      />
      <button
        ref={buttonRef}
        type="button"
        className="date-btn"
        aria-label="Open calendar"
        aria-expanded={open}
        onClick={() => setOpen((wasOpen) => !wasOpen)}
      >
        <CalendarIcon />
      </button>
      {open && <CalendarPopup value={parsed ?? value} max={max} onPick={pick} />}
    </div>
  );
}
