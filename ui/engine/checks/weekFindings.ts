/**
 * The week checks: the rules run over one week's sessions as the user will do them, in rule order.
 * The Week view lists them with the plan findings of the week's blocks.
 *
 * @example
 *   weekFindings('2026-03-04', weekSessions(...), { generated, dailyLoad, vdot: 50 })
 */
import { mondayOf } from '../dates/dates';
import type { Session } from '../types';
import { acwrFindings } from './acwr';
import type { Finding } from './finding';
import { hardAfterHardFindings } from './hardAfterHard';
import { longDurationFindings, qualityCapFindings } from './qualityRules';
import { editVolumeFindings, loadBeforeKeyFindings, longShareFindings, noRestFindings, runSpikeFindings } from './weekRules';

export interface WeekCheckContext {
  /** The week's sessions as generated, before the user's edits. */
  generated: Session[];
  /** Load per day over the week's ACWR window: actual before today, planned from today. */
  dailyLoad: ReadonlyMap<string, number>;
  /** Race days left out of the ACWR peak. */
  raceDates?: string[];
  /** Longest run per day over the week's run-spike window; without it the run-spike rule is skipped. */
  longestRun?: ReadonlyMap<string, number>;
  vdot: number;
  /** Long-run share above which the long run is noted; 0.33 when absent. */
  longShareNote?: number;
  /** Long-run duration limit in minutes; 150 when absent. */
  longRunMaxMin?: number;
}

/** `sessions`: the week's sessions after the user's edits, sorted by date, sport and id. */
export function weekFindings(weekStart: string, sessions: Session[], context: WeekCheckContext): Finding[] {
  const monday = mondayOf(weekStart);
  return [
    ...hardAfterHardFindings(monday, sessions),
    ...longShareFindings(monday, sessions, context.longShareNote ?? 0.33),
    ...noRestFindings(monday, sessions),
    ...loadBeforeKeyFindings(monday, sessions),
    ...acwrFindings(monday, context.dailyLoad, context.raceDates ?? []),
    ...editVolumeFindings(monday, sessions, context.generated),
    ...runSpikeFindings(monday, sessions, context.longestRun),
    ...qualityCapFindings(monday, sessions, context.vdot),
    ...longDurationFindings(monday, sessions, context.longRunMaxMin ?? 150),
  ];
}
