/**
 * Heart-rate time over the runs of a date range, each run counted with the LTHR in force on its date:
 * how much of the easy runs went above the easy zones, and the seconds in each zone.
 *
 * @example
 *   // Share of the last four weeks' easy-paced runs (5:30/km or slower) spent at Z3 or above:
 *   easyRunIntensity(activities, metrics, hr.lthr, 330, '2024-05-01', '2024-05-28').share
 *   hrZoneTotals(activities, metrics, hr.lthr, '2024-05-01', '2024-05-28').seconds.Z2
 */
import type { Activity } from '../activities/activity';
import type { ActivityMetrics } from '../metrics/activityMetrics';
import { lthrOn, lthrTestNamePattern, type LthrTest } from './hrProfile';
import { hrZoneTable, timeInHrZones, type HrZoneId } from './hrZones';

export interface EasyRunIntensity {
  runs: number;
  seconds: number;
  /** Seconds above Z2. */
  aboveS: number;
  /** aboveS ÷ seconds; 0 without seconds. */
  share: number;
}

export interface HrZoneTotals {
  seconds: Record<HrZoneId, number>;
  runs: number;
  /** Runs in the range without a heart-rate histogram or without any test to measure them against. */
  missing: number;
}

// Shorter runs are warm-ups, cool-downs and strides jogs: too short to judge an easy day by.
const easyRunMinM = 2000;

function runsBetween(activities: readonly Activity[], from: string, to: string): Activity[] {
  return activities.filter((a) => {
    const date = a.startLocal.slice(0, 10);
    return a.sport === 'run' && date >= from && date <= to;
  });
}

/** The run's seconds per zone, or null without a histogram or a test in force. */
function runZoneSeconds(
  run: Activity,
  metrics: ReadonlyMap<string, ActivityMetrics>,
  tests: readonly LthrTest[],
): Record<HrZoneId, number> | null {
  const hist = metrics.get(run.id)?.hrHist;
  const test = lthrOn(tests, run.startLocal.slice(0, 10));
  return hist && test ? timeInHrZones(hist, test.lthr) : null;
}

function isEasyPaced(run: Activity, easyFastSPerKm: number): boolean {
  return run.distanceM >= easyRunMinM && run.movingTimeS / (run.distanceM / 1000) >= easyFastSPerKm;
}

export function easyRunIntensity(
  activities: readonly Activity[],
  metrics: ReadonlyMap<string, ActivityMetrics>,
  tests: readonly LthrTest[],
  easyFastSPerKm: number,
  from: string,
  to: string,
): EasyRunIntensity {
  let runs = 0;
  let seconds = 0;
  let aboveS = 0;
  for (const run of runsBetween(activities, from, to)) {
    if (!isEasyPaced(run, easyFastSPerKm) || lthrTestNamePattern.test(run.name)) continue;
    const zones = runZoneSeconds(run, metrics, tests);
    if (zones === null) continue;
    const total = hrZoneTable.reduce((sum, zone) => sum + zones[zone.id], 0);
    if (total <= 0) continue;
    runs += 1;
    seconds += total;
    aboveS += total - zones.Z1 - zones.Z2;
  }
  return { runs, seconds, aboveS, share: seconds > 0 ? aboveS / seconds : 0 };
}

export function hrZoneTotals(
  activities: readonly Activity[],
  metrics: ReadonlyMap<string, ActivityMetrics>,
  tests: readonly LthrTest[],
  from: string,
  to: string,
): HrZoneTotals {
  const totals: HrZoneTotals = {
    seconds: Object.fromEntries(hrZoneTable.map((zone) => [zone.id, 0])) as Record<HrZoneId, number>,
    runs: 0,
    missing: 0,
  };
  for (const run of runsBetween(activities, from, to)) {
    const zones = runZoneSeconds(run, metrics, tests);
    if (zones === null) {
      totals.missing += 1;
      continue;
    }
    totals.runs += 1;
    for (const zone of hrZoneTable) totals.seconds[zone.id] += zones[zone.id];
  }
  return totals;
}
