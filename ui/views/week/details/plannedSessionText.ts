/**
 * What the planned-session card writes: its head line, tiles, the line about the run that did it, and the
 * words for a session without structured steps.
 *
 * @example
 *   sessionDateLine(movedToWednesday) === 'Wednesday, 4 Nov 2026 · moved from 2 Nov 2026'
 *   noStepsText(gym) === 'No structured steps for a gym session. Click Edit to change its distance or duration.'
 */
import type { Activity } from '../../../engine/activities/activity';
import { addDays, formatDate } from '../../../engine/dates/dates';
import { roundHalfUp, roundTo } from '../../../engine/numbers/rounding';
import { formatStepDistance, formatStepDuration } from '../../../engine/runAnalysis/stepText';
import { shortClock } from '../../../engine/runAnalysis/runChartGeometry';
import type { Session } from '../../../engine/types';
import { qualityTotals, sessionTypeLabels } from '../../../engine/workouts/workout';
import { formatDetailMinutes, weekdayName } from './detailFormat';
import type { TileValue } from './activityAnalysis';

export function sessionDateLine(session: Session): string {
  let line = `${weekdayName(session.date)}, ${formatDate(session.date)}`;
  if (session.date !== session.plannedDate) line += ` · moved from ${formatDate(session.plannedDate)}`;
  if (session.edited) line += ' · edited by you';
  if (session.added) line += ' · added by you';
  return line;
}

export interface PlannedTiles {
  distance: TileValue | null;
  duration: TileValue;
  load: TileValue;
  /** Only when the workout holds time faster than easy. */
  quality: TileValue | null;
}

export function plannedTiles(session: Session, vdot: number): PlannedTiles {
  const quality = session.workout ? qualityTotals(session.workout, vdot) : null;
  const share = session.durationS > 0 && quality ? roundHalfUp((quality.durationS / session.durationS) * 100) : 0;
  return {
    distance: session.km > 0 ? { label: 'Distance', value: `${session.km} km` } : null,
    duration: { label: 'Duration', value: formatDetailMinutes(session.durationS) },
    load: { label: 'Planned load', value: String(session.load) },
    quality:
      quality && quality.durationS > 0
        ? {
            label: 'Quality',
            value: formatStepDistance(quality.distanceM),
            note: `${formatStepDuration(quality.durationS)} · ${share} % of the time`,
          }
        : null,
  };
}

/** " 9.8 km in 52:10 · 98 % of the planned distance", after "✓ Done". */
export function doneLine(session: Session, done: Activity): string {
  const km = done.distanceM / 1000;
  let line = ` ${roundTo(km, 1).toFixed(1)} km in ${shortClock(done.movingTimeS)}`;
  if (session.km > 0 && done.distanceM > 0) line += ` · ${roundHalfUp((km / session.km) * 100)} % of the planned distance`;
  return line;
}

const editHint = 'Click Edit to change its distance or duration.';

export function noStepsText(session: Session): string {
  if (session.type === 'commute') return `Your regular bike commute, counted as a fixed load. ${editHint}`;
  if (session.sport === 'run') return `No structured steps: run it at an easy, steady effort. ${editHint}`;
  return `No structured steps for a ${sessionTypeLabels[session.type].toLowerCase()} session. ${editHint}`;
}

/** The seven days of the week starting on `weekStart`, each with its weekday name. */
export function weekDays(weekStart: string): { date: string; name: string }[] {
  return Array.from({ length: 7 }, (_, i) => {
    const date = addDays(weekStart, i);
    return { date, name: weekdayName(date) };
  });
}
