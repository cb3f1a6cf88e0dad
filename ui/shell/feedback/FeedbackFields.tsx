/** The feedback form's fields: kind, title, description, expectation (bugs), area and contact. */
import { feedbackAreas, type FeedbackKind } from './feedbackMessage';

export interface FeedbackFieldValues {
  kind: FeedbackKind;
  title: string;
  what: string;
  expected: string;
  /** Empty for "Not sure". */
  area: string;
  contact: boolean;
}

type Fields = FeedbackFieldValues;

const texts = {
  bug: {
    titlePlaceholder: 'Season chart cells wrap on two rows',
    whatLabel: 'What happened',
    whatPlaceholder: 'Where you were, what you did, what you saw.',
  },
  idea: {
    titlePlaceholder: 'Plan pool swims too',
    whatLabel: 'The idea',
    whatPlaceholder: 'What would you like Paceloom to do, and why?',
  },
};

export function FeedbackFields({ fields, onChange }: { fields: Fields; onChange: (patch: Partial<Fields>) => void }) {
  const text = texts[fields.kind];
  return (
    <>
      <fieldset className="feedback-kind">
        <legend className="sr-only">Kind</legend>
        <label className="check">
          <input type="radio" name="feedback-kind" checked={fields.kind === 'bug'} onChange={() => onChange({ kind: 'bug' })} />{' '}
          Something doesn't work
        </label>
        <label className="check">
          <input type="radio" name="feedback-kind" checked={fields.kind === 'idea'} onChange={() => onChange({ kind: 'idea' })} />{' '}
          An idea
        </label>
      </fieldset>
      <label>
        Title
        <input
          type="text"
          maxLength={120}
          placeholder={text.titlePlaceholder}
          value={fields.title}
          onChange={(event) => onChange({ title: event.target.value })}
        />
      </label>
      <label>
        {text.whatLabel}
        <textarea
          rows={4}
          placeholder={text.whatPlaceholder}
          value={fields.what}
          onChange={(event) => onChange({ what: event.target.value })}
        />
      </label>
      {fields.kind === 'bug' && (
        <label>
          <span>
            What you expected <span className="muted">(optional)</span>
          </span>
          <textarea rows={2} value={fields.expected} onChange={(event) => onChange({ expected: event.target.value })} />
        </label>
      )}
      <label>
        <span>
          Part of Paceloom <span className="muted">(optional)</span>
        </span>
        <select value={fields.area} onChange={(event) => onChange({ area: event.target.value })}>
          <option value="">Not sure</option>
          {feedbackAreas.map((area) => (
            <option key={area} value={area}>
              {area}
            </option>
          ))}
        </select>
      </label>
      <label className="check">
        <input type="checkbox" checked={fields.contact} onChange={(event) => onChange({ contact: event.target.checked })} />
        Write back to me: a thank-you now, and a note when it's fixed or shipped
      </label>
    </>
  );
}
