/**
 * When the 30-minute fitness tests fall: every four to six weeks after the last test or race result,
 * preferably in a cutback week, never in a race week or the week before it, and only in blocks that
 * train (not in recovery, taper, off-season or return-to-run blocks, nor in a week set to 0 km).
 *
 * @example
 *   scheduleTestWeeks(planWith12WeekBuildFromThisWeek, [], today, blockEnd(build)) → [week 6, week 11]
 */
import { addWeeks, mondayOf, weeksBetween } from '../dates/dates';
import { racesWithResults } from './fitness';
import { blockAt, blockWeeklyKm, isCutbackWeek } from '../plan/plan';
import type { BlockKind, FitnessTest, Plan } from '../types';

const kindsWithoutTests: readonly BlockKind[] = ['recovery', 'taper', 'offSeason', 'returnToRun'];
const maxTests = 60;
const candidateWeeks = [4, 5, 6];
const laterSearchFrom = 7;

interface TestCalendar {
  eligible: (monday: string) => boolean;
  isCutback: (monday: string) => boolean;
}

function calendarOf(plan: Plan): TestCalendar {
  const excluded = new Set(
    plan.races.filter((race) => race.lane === 'run').flatMap((race) => [mondayOf(race.date), addWeeks(mondayOf(race.date), -1)]),
  );
  const trainingBlock = (monday: string) => {
    const block = blockAt(plan, 'run', monday);
    if (!block || kindsWithoutTests.includes(block.kind) || excluded.has(monday)) return undefined;
    // A week set to 0 km has no runs, so a test there would silently never happen.
    return blockWeeklyKm(block)[weeksBetween(block.startWeek, monday)] > 0 ? block : undefined;
  };
  return {
    eligible: (monday) => trainingBlock(monday) !== undefined,
    isCutback: (monday) => {
      const block = trainingBlock(monday);
      return block !== undefined && isCutbackWeek(block, weeksBetween(block.startWeek, monday));
    },
  };
}

// The latest dated result the schedule counts from: a test or a run race with a result.
function anchorOf(plan: Plan, tests: readonly FitnessTest[], endDate: string): string | undefined {
  const dates = [...tests.map((test) => test.date), ...racesWithResults(plan.races).map((race) => race.date)].filter((date) => date <= endDate);
  return dates.length === 0 ? undefined : dates.reduce((latest, date) => (date > latest ? date : latest));
}

function nextPick(calendar: TestCalendar, from: string, endDate: string): string | undefined {
  const candidates = candidateWeeks.map((n) => addWeeks(from, n)).filter(calendar.eligible);
  const cutback = candidates.find(calendar.isCutback);
  if (cutback) return cutback;
  if (candidates.length > 0) return candidates[candidates.length - 1];
  for (let monday = addWeeks(from, laterSearchFrom); monday <= endDate; monday = addWeeks(monday, 1)) {
    if (calendar.eligible(monday)) return monday;
  }
  return undefined;
}

/** The Mondays of the fitness-test weeks up to the end date, all after today's week. */
export function scheduleTestWeeks(plan: Plan, tests: readonly FitnessTest[], today: string, endDate: string): string[] {
  const calendar = calendarOf(plan);
  const anchor = anchorOf(plan, tests, endDate);
  let from = mondayOf(anchor !== undefined && anchor > today ? anchor : today);
  const picks: string[] = [];
  for (let n = 0; n < maxTests; n++) {
    const pick = nextPick(calendar, from, endDate);
    if (pick === undefined || pick > endDate) break;
    picks.push(pick);
    from = pick;
  }
  return picks;
}
