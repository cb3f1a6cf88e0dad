/**
 * A typed number, plain or whole (the bound says which). The text stays as typed; what is not a number
 * within the bound is refused at the field with the bound's message, and the owner hears the reading of
 * every text, so it writes only a value the field shows.
 */
import { type FieldReading, type NumberRule, readNumberField, refusalOf } from '../../engine/numbers/fieldBounds';
import { TypedField, type TypedFieldProps } from './TypedField';

export interface NumberFieldProps extends Omit<TypedFieldProps, 'refusal' | 'onText'> {
  rule: NumberRule;
  onText: (text: string, reading: FieldReading<number>) => void;
}

export function NumberField({ rule, text, onText, ...rest }: NumberFieldProps) {
  return (
    <TypedField
      inputMode={rule.bound.whole ? 'numeric' : 'decimal'}
      {...rest}
      text={text}
      refusal={refusalOf(readNumberField(text, rule))}
      onText={(next) => onText(next, readNumberField(next, rule))}
    />
  );
}
