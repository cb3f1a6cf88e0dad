/**
 * A number input that keeps the text as typed while it has the focus: its owner turns each text into a
 * value at once, but the field does not echo that value back until the user leaves it. Without this a
 * Backspace that empties a repeat count shows "1" at once, and the next key types "15" for "5"; a "-"
 * reads as nothing and vanishes before its digits arrive.
 */
import { type InputHTMLAttributes, useState } from 'react';

export interface NumberFieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'onChange' | 'type'> {
  /** What the field shows while the user is not typing in it. */
  value: number | string;
  onText: (text: string) => void;
  /** The owner refuses the text: it stays in the field after leaving it, beside the owner's message. */
  refused?: boolean;
}

export function NumberField({ value, onText, onBlur, refused = false, inputMode = 'decimal', ...rest }: NumberFieldProps) {
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <input
      {...rest}
      type="text"
      inputMode={inputMode}
      value={draft ?? String(value)}
      onChange={(event) => {
        setDraft(event.target.value);
        onText(event.target.value);
      }}
      onBlur={(event) => {
        if (!refused) setDraft(null);
        onBlur?.(event);
      }}
    />
  );
}
