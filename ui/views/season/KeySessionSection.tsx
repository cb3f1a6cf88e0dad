import { useMemo } from 'react';
import type { PlanningContext } from '../../engine/model/loadModel';
import { type SessionAlternative, workoutPurposes } from '../../engine/season/sessionAlternatives';
import { keptAlternatives } from './seasonParts';
import type { Plan, Session, SessionChoice, WeekEdits } from '../../engine/types';
import { sessionPurpose } from './seasonTexts';
import {
  currentOptionStatus,
  optionSummary,
  optionTypeLabel,
  otherFormats,
  otherFormatsLabel,
  otherTypes,
  type PanelOption,
} from './weekPanelTexts';

export interface KeySessionSectionProps {
  plan: Plan;
  ctx: PlanningContext;
  weekStart: string;
  session: Session;
  heading: string;
  edits: WeekEdits | undefined;
  /** Alternatives are offered only for weeks still to come inside a block. */
  withAlternatives: boolean;
  focus: boolean;
  onChoose: (sessionId: string, choice: SessionChoice | null) => void;
}

const noAlternatives: SessionAlternative[] = [];

/** One key session: what it is now, the way back to the plan's, and the formats it could be instead. */
export function KeySessionSection({ plan, ctx, weekStart, session, heading, edits, withAlternatives, focus, onChoose }: KeySessionSectionProps) {
  // Each alternative is a week generated anew: worked out only when the week or its edits change, and kept
  // for the next visit (the current week's, ahead of the first).
  const alternatives = useMemo(
    () => (withAlternatives ? keptAlternatives(plan, weekStart, ctx, session.id, edits) : noAlternatives),
    [withAlternatives, plan, weekStart, ctx, session.id, edits],
  );
  const own = alternatives[0];
  const formats = otherFormats(alternatives, session);
  const others = otherTypes(alternatives, session);
  const choose = (option: PanelOption) => onChoose(session.id, option.own ? null : option.alternative.choice);

  return (
    <section className={focus ? 'season-key focus' : 'season-key'} aria-label={heading} tabIndex={-1}>
      <h3>{heading}</h3>
      <div className="option on current">
        <strong>{session.title}</strong>
        {workoutPurposes[session.type] && <span className="option-line">{workoutPurposes[session.type]}</span>}
        <span className="option-line">
          {currentOptionStatus(session)} · {optionSummary(session, ctx.vdot)}
        </span>
      </div>
      {session.chosen && own && (
        <button type="button" className="link" onClick={() => onChoose(session.id, null)}>
          Back to the plan's: {own.session.title}
        </button>
      )}
      {formats.length > 0 && (
        <div className="options" role="group" aria-label={otherFormatsLabel(session)}>
          <div className="small muted">Other formats · same training effect, a different feel</div>
          {formats.map((option) => (
            <button key={option.alternative.session.title} type="button" className="option" onClick={() => choose(option)}>
              {option.alternative.session.title}
              {option.own && " · the plan's"}
              <span className="option-line">{optionSummary(option.alternative.session, ctx.vdot)}</span>
            </button>
          ))}
        </div>
      )}
      {others.length > 0 && (
        <details>
          <summary>Or train something else this day ({others.length})</summary>
          <div className="options">
            {others.map((option) => (
              <button key={option.alternative.session.title} type="button" className="option" onClick={() => choose(option)}>
                <strong>{optionTypeLabel(option.alternative)}</strong>: {option.alternative.session.title}
                <span className="option-line">{sessionPurpose(option.alternative)}</span>
                <span className="option-line">{optionSummary(option.alternative.session, ctx.vdot)}</span>
              </button>
            ))}
          </div>
        </details>
      )}
    </section>
  );
}
