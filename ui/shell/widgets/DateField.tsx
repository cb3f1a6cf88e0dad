import { useEffect, useRef, useState } from 'react';
import { isoToDmy, parseDateInput } from '../../engine/dates/dateInput';
import { CalendarIcon } from './CalendarIcon';
import { CalendarPopup } from './CalendarPopup';

interface DateFieldProps {
  /** An ISO date, or "" for none. */
  value: string;
  onChange: (iso: string) => void;
  /** The last date accepted, as an ISO date. */
  max?: string;
  ariaLabel: string;
}

/**
 * A day-first date text box with a pop-up calendar. The typed text is kept apart from the value: it
 * reports each date it reads as soon as it reads one, and only a new value from the owner replaces it.
 * A two-digit year may be the start of a four-digit one ("03/12/20" on the way to "03/12/2026"), so the
 * owner's echo of such a date leaves the text alone until the field is left; otherwise the echo would turn
 * the text into "03/12/2020" mid-typing and the next digits into a year that never parses.
 */
export function DateField({ value, onChange, max, ariaLabel }: DateFieldProps) {
  const [text, setText] = useState(() => isoToDmy(value));
  const [textValue, setTextValue] = useState(value);
  const [unfinishedIso, setUnfinishedIso] = useState<string | null>(null);
  const [open, setOpen] = useState(false);
  const wrapperRef = useRef<HTMLDivElement>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);

  if (value !== textValue) {
    setTextValue(value);
    if (value !== unfinishedIso) setText(isoToDmy(value));
    setUnfinishedIso(null);
  }

  const parsed = parseDateInput(text);
  const invalid = text.trim() !== '' && (parsed === null || isAfter(parsed, max));

  // While open, the calendar is the top-most layer: it takes Escape before anything under it (capture
  // phase, marked as handled) and closes on a press anywhere outside its field.
  useEffect(() => {
    if (!open) return;
    const pressed = (event: MouseEvent) => {
      if (!wrapperRef.current?.contains(event.target as Node)) setOpen(false);
    };
    const keyed = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      event.preventDefault();
      setOpen(false);
      buttonRef.current?.focus();
    };
    document.addEventListener('mousedown', pressed);
    document.addEventListener('keydown', keyed, true);
    return () => {
      document.removeEventListener('mousedown', pressed);
      document.removeEventListener('keydown', keyed, true);
    };
  }, [open]);

  function changeText(next: string) {
    const iso = parseDateInput(next);
    const reported = iso !== null && !isAfter(iso, max);
    const unfinished = reported && endsInTwoDigitYear(next);
    // The owner already holds this date (its echo was held while the year was unfinished): no new value
    // will come to rewrite the text, so the finished text is rewritten here.
    setText(reported && !unfinished && iso === value ? isoToDmy(iso) : next);
    setUnfinishedIso(unfinished ? iso : null);
    if (reported) onChange(iso);
  }

  function rewriteOnLeave() {
    if (parsed !== null) setText(isoToDmy(parsed));
  }

  function pick(iso: string) {
    onChange(iso);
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
        value={text}
        onChange={(event) => changeText(event.target.value)}
        onBlur={rewriteOnLeave}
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

function endsInTwoDigitYear(text: string): boolean {
  return /^\d{1,2}[/.-]\d{1,2}[/.-]\d{2}$/.test(text.trim());
}

function isAfter(iso: string, max: string | undefined): boolean {
  return max ? iso > max : false;
}
