/**
 * The one text box under every typed field of the page (number, whole number, time; the date field has
 * its own calendar beside it). It shows the text exactly as typed and, while that text is refused, the
 * refusal under it, tied to the box. What a text stands for is the owner's rule, read from the one
 * definition of its bound; the box never rewrites the text into another number. A text box, not a number
 * input: WebKit reports a typo there as an empty value.
 */
import { type InputHTMLAttributes, type ReactNode, useId } from 'react';
import { FieldMessage } from './FieldMessage';

export interface TypedFieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'onChange' | 'type' | 'children'> {
  text: string;
  /** Why the text is refused (nothing is written from it meanwhile), or null. */
  refusal: string | null;
  onText: (text: string) => void;
  /** The visible caption; the box is then wrapped in a label with it, and the refusal follows the label. */
  caption?: ReactNode;
  labelClassName?: string;
}

export function TypedField({ text, refusal, onText, caption, labelClassName, ...input }: TypedFieldProps) {
  const messageId = useId();
  // The refusal is read first, then any note the owner ties to the box.
  const described = [refusal === null ? undefined : messageId, input['aria-describedby']].filter(Boolean).join(' ');
  const box = (
    <input
      {...input}
      type="text"
      value={text}
      aria-invalid={refusal !== null || undefined}
      aria-describedby={described || undefined}
      onChange={(event) => onText(event.target.value)}
    />
  );
  return (
    <>
      {caption === undefined ? (
        box
      ) : (
        <label className={labelClassName}>
          {caption}
          {box}
        </label>
      )}
      <FieldMessage id={messageId} text={refusal ?? undefined} />
    </>
  );
}
