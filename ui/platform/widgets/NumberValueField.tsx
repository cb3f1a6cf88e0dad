/**
 * A typed number for an owner that holds the value rather than the text. The field keeps what is typed
 * until it is left with a text its rule accepts, then shows the value written out ("6.40" becomes "6.4");
 * a refused text stays, beside its message, until it is corrected. A refused text stands for the value
 * from before this typing, so nothing drawn from the value (a title, a total, a preview) shows the last
 * accepted prefix ("99" on the way to a refused "99999"). A value changed from elsewhere (a drag, a
 * reload) replaces an accepted text that no longer stands for it.
 */
import { useRef, useState } from 'react';
import { readNumberField } from '../../engine/numbers/fieldBounds';
import { NumberField, type NumberFieldProps } from './NumberField';

export interface NumberValueFieldProps extends Omit<NumberFieldProps, 'text' | 'onText'> {
  /** The value the field stands for; null shows it empty. */
  value: number | null;
  /** Called with every accepted value that differs from `value`. */
  onValue: (value: number | null) => void;
  /** Told of every typed text's refusal, null once the text is fine again. */
  onRefusal?: (message: string | null) => void;
}

const written = (value: number | null) => (value === null ? '' : String(value));

export function NumberValueField({ value, onValue, onRefusal, rule, onBlur, onFocus, ...rest }: NumberValueFieldProps) {
  const [draft, setDraft] = useState<string | null>(null);
  const beforeTyping = useRef(value);
  const [seen, setSeen] = useState(value);
  if (value !== seen) {
    setSeen(value);
    const reading = draft === null ? null : readNumberField(draft, rule);
    if (reading?.ok && reading.value !== value) setDraft(null);
  }
  const text = draft ?? written(value);
  return (
    <NumberField
      {...rest}
      rule={rule}
      text={text}
      onFocus={(event) => {
        beforeTyping.current = value;
        onFocus?.(event);
      }}
      onText={(next, reading) => {
        setDraft(next);
        onRefusal?.(reading.ok ? null : reading.message);
        const stands = reading.ok ? reading.value : beforeTyping.current;
        if (stands !== value) onValue(stands);
      }}
      onBlur={(event) => {
        if (readNumberField(text, rule).ok) setDraft(null);
        onBlur?.(event);
      }}
    />
  );
}
