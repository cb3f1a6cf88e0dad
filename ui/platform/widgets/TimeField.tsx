/**
 * A typed time of day-less minutes and seconds ("19:08", "1:28:26"). The text stays as typed; a text that
 * is no time is refused at the field with the rule's words, and the owner hears the reading of every text.
 */
import { readTimeField, type TimeRule } from '../../engine/dates/durations';
import { type FieldReading, refusalOf } from '../../engine/numbers/fieldBounds';
import { TypedField, type TypedFieldProps } from './TypedField';

export interface TimeFieldProps extends Omit<TypedFieldProps, 'refusal' | 'onText'> {
  rule: TimeRule;
  onText: (text: string, reading: FieldReading<number>) => void;
}

export function TimeField({ rule, text, onText, ...rest }: TimeFieldProps) {
  return <TypedField {...rest} text={text} refusal={refusalOf(readTimeField(text, rule))} onText={(next) => onText(next, readTimeField(next, rule))} />;
}
