import { useMemo } from 'react';
import type { Activity } from '../../../engine/activities/activity';
import { isStoredDate } from '../../../engine/dates/storedDates';
import type { Session, Workout } from '../../../engine/types';
import { isRepeat, sessionTypeLabels, workoutTimeline } from '../../../engine/workouts/workout';
import { MethodLink } from '../../../methods/MethodLink';
import { WorkoutProfileChart } from '../charts/WorkoutProfileChart';
import { DetailStep } from './DetailStep';
import { doneLine, noStepsText, plannedTiles, sessionDateLine, weekDays } from './plannedSessionText';
import { DetailTile } from './Tiles';
import { formatDecimals } from '../../../engine/numbers/shown';

export interface PlannedSessionDetailProps {
  session: Session;
  vdot: number;
  /** Threshold heart rate in bpm. */
  lthr: number | null;
  color: string;
  /** The activity matched to the session. */
  done: Activity | null;
  onOpenDone: (activityId: string) => void;
  onEdit: () => void;
  onClose: () => void;
  /** The Monday of the session's week; with `onMove`, the card offers "Move to". */
  weekStart?: string;
  onMove?: (date: string) => void;
}

/** A planned session: its totals, what was done of it, its workout profile and its steps. */
export function PlannedSessionDetail(props: PlannedSessionDetailProps) {
  const { session, vdot, lthr, color, done, onOpenDone } = props;
  const tiles = plannedTiles(session, vdot);
  const timeline = useMemo(() => (session.workout ? workoutTimeline(session.workout, vdot) : []), [session.workout, vdot]);

  return (
    <section className="card session-detail" style={{ borderTopColor: color }} aria-label={session.title}>
      <SessionHead {...props} />
      <div className="tiles">
        {tiles.distance && <DetailTile label={tiles.distance.label} value={tiles.distance.value} />}
        <DetailTile label={tiles.duration.label} value={tiles.duration.value} />
        <DetailTile
          label={
            <MethodLink method="planned-load" values={{ load: session.load }}>
              {tiles.load.label}
            </MethodLink>
          }
          value={tiles.load.value}
        />
        {tiles.quality && (
          <DetailTile label={<MethodLink method="workout-profile">{tiles.quality.label}</MethodLink>} value={tiles.quality.value} note={tiles.quality.note} />
        )}
      </div>
      {done && (
        <div className="done-line">
          <strong className="note-good">✓ Done</strong>
          {doneLine(session, done)}{' '}
          <button type="button" className="link" onClick={() => onOpenDone(done.id)}>
            Planned vs done →
          </button>
        </div>
      )}
      {session.note && <p>{session.note}</p>}
      {session.workout && timeline.length > 0 ? (
        <>
          <WorkoutProfileChart segments={timeline} color={color} lthr={lthr} />
          <WorkoutSteps workout={session.workout} vdot={vdot} lthr={lthr} />
        </>
      ) : (
        <p className="small muted">{noStepsText(session)}</p>
      )}
    </section>
  );
}

function SessionHead({ session, weekStart, onMove, onEdit, onClose }: PlannedSessionDetailProps) {
  return (
    <div className="detail-head">
      <div>
        <div className="detail-kicker">{sessionTypeLabels[session.type]}</div>
        <h3 className="detail-title" tabIndex={-1}>{session.title}</h3>
        <div className="small muted">{sessionDateLine(session)}</div>
      </div>
      <div className="detail-controls">
        {weekStart && onMove && (
          <label>
            Move to{' '}
            <select aria-label="Move this session to another day" value={session.date} onChange={(event) => onMove(event.target.value)}>
              {weekDays(weekStart).map((day) => (
                <option key={day.date} value={day.date} disabled={!isStoredDate(day.date)}>
                  {day.name}
                </option>
              ))}
            </select>
          </label>
        )}
        <button type="button" className="primary edit-session" onClick={onEdit}>
          Edit
        </button>
        <button type="button" onClick={onClose}>
          Close
        </button>
      </div>
    </div>
  );
}

function WorkoutSteps({ workout, vdot, lthr }: { workout: Workout; vdot: number; lthr: number | null }) {
  return (
    <section>
      <div className="section-title">Steps</div>
      <ol className="detail-steps">
        {workout.steps.map((step, i) =>
          isRepeat(step) ? (
            <li key={i} className="detail-repeat">
              <div className="small muted">{step.times}× repeat</div>
              <ol className="detail-steps">
                {step.steps.map((inner, j) => (
                  <DetailStep key={j} step={inner} vdot={vdot} lthr={lthr} />
                ))}
              </ol>
            </li>
          ) : (
            <DetailStep key={i} step={step} vdot={vdot} lthr={lthr} />
          ),
        )}
      </ol>
      <p className="small muted">
        Paces from VDOT {formatDecimals(vdot, 1)}
        {lthr !== null && (
          <>
            {'; '}
            <MethodLink method="hr-targets">heart-rate guide</MethodLink> from your threshold HR of {lthr} bpm (a ceiling on easy running;
            intervals and reps go by pace)
          </>
        )}
        . Click Edit to change the steps, the title or delete the session.
      </p>
    </section>
  );
}
