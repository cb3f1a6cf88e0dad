import { useState } from 'react';

interface NumberFieldProps {
  /** The value the field stands for; null shows it empty. */
  value: number | null;
  /** The value a text stands for: null for none, undefined when the text changes nothing. */
  read: (text: string) => number | null | undefined;
  onValue: (value: number | null) => void;
  ariaLabel?: string;
  min?: number;
  max?: number;
  placeholder?: string;
}

const shown = (value: number | null) => (value === null ? '' : String(value));

/**
 * A number input that keeps what is being typed. Text that changes nothing (an emptied length, a lone
 * "-") stays in the box until the field is left, when it shows the value again; a new value from outside
 * replaces the text unless the text already stands for it ("6.4" while the length is 6).
 */
export function NumberField({ value, read, onValue, ariaLabel, min, max, placeholder }: NumberFieldProps) {
  const [text, setText] = useState(() => shown(value));
  const [lastValue, setLastValue] = useState(value);
  if (value !== lastValue) {
    setLastValue(value);
    if (read(text) !== value) setText(shown(value));
  }
  return (
    <input
      type="number"
      aria-label={ariaLabel}
      min={min}
      max={max}
      placeholder={placeholder}
      value={text}
      onChange={(event) => {
        setText(event.target.value);
        const next = read(event.target.value);
        if (next !== undefined && next !== value) onValue(next);
      }}
      onBlur={() => setText(shown(value))}
    />
  );
}
