import { useState } from 'react';

interface NumberFieldProps {
  /** The value the field stands for; null shows it empty. */
  value: number | null;
  /** The value a text stands for: null for none, undefined when the text changes nothing. */
  read: (text: string) => number | null | undefined;
  onValue: (value: number | null) => void;
  /** Why a text is refused (it stays in the field, and nothing is read from it), or null. */
  problem: (text: string) => string | null;
  /** Told of every change of the refusal, null once the text is fine again. */
  onProblem: (problem: string | null) => void;
  ariaLabel?: string;
  placeholder?: string;
}

const shown = (value: number | null) => (value === null ? '' : String(value));

/**
 * A number text box that keeps what is being typed. Text that changes nothing (an emptied length) stays in
 * the box until the field is left, when it shows the value again; refused text stays until it is
 * corrected. A new value from outside replaces the text unless the text already stands for it ("6.4"
 * while the length is 6). A text box, not a number input: WebKit reports a typo there as an empty value.
 */
export function NumberField({ value, read, onValue, problem, onProblem, ariaLabel, placeholder }: NumberFieldProps) {
  const [text, setText] = useState(() => shown(value));
  const [lastValue, setLastValue] = useState(value);
  if (value !== lastValue) {
    setLastValue(value);
    if (read(text) !== value) setText(shown(value));
  }
  const refusal = problem(text);
  return (
    <input
      type="text"
      inputMode="decimal"
      aria-label={ariaLabel}
      aria-invalid={refusal !== null || undefined}
      placeholder={placeholder}
      value={text}
      onChange={(event) => {
        const typed = event.target.value;
        setText(typed);
        const refused = problem(typed);
        onProblem(refused);
        if (refused !== null) return;
        const next = read(typed);
        if (next !== undefined && next !== value) onValue(next);
      }}
      onBlur={() => {
        if (refusal === null) setText(shown(value));
      }}
    />
  );
}
