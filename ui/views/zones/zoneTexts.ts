/**
 * The numbers and sentences of the heart-rate zone cards: the watch's default zones from a maximum heart
 * rate, which personal zones cover the watch's zone 4, the bpm range of a zone, the easy-drift reading,
 * the race context line and zone times.
 *
 * @example
 *   zone4Overlap(hrZoneBounds(160), 190) // { from: 152, to: 170, zones: 'Z4 to Z5b' }
 *   formatZoneMinutes(5400) === '1 h 30'
 */
import type { Activity } from '../../engine/activities/activity';
import { lthrOn, type LthrTest } from '../../engine/hr/hrProfile';
import type { HrZoneBound } from '../../engine/hr/hrZones';
import type { IntensityBand } from '../../engine/model/intensity';
import { roundHalfUp } from '../../engine/numbers/rounding';
import type { Race } from '../../engine/types';
import { countOf } from '../../engine/numbers/shown';

export const maxHrZonePercents = [0.5, 0.6, 0.7, 0.8, 0.9] as const;
export const intensityWordsCap: Readonly<Record<IntensityBand, string>> = { easy: 'Easy', moderate: 'Moderate', hard: 'Hard' };
export const easyDriftWarnShare = 0.25;
export const easyDriftDays = 28;
export const easyDriftLongDays = 84;
export const timeInZonesWeeks = [4, 12, 26] as const;

export function formatZoneMinutes(seconds: number): string {
  const minutes = Math.round(seconds / 60);
  if (minutes < 60) return `${minutes}′`;
  return `${Math.floor(minutes / 60)} h ${String(minutes % 60).padStart(2, '0')}`;
}

/**
 * What the zones card says while no test is in use. Tests the user left out are listed below it with
 * "Use", so "no test found" would deny the list it stands above.
 */
export function noZonesText(leftOut: number): string {
  if (leftOut === 0) return 'No 30′ test with heart rate found yet. Run one (15′ easy, 30′ all-out alone, 10′ easy) and your zones appear here.';
  if (leftOut === 1) return 'The 30′ test found is left out: press “Use” below and your zones appear here.';
  return 'Every 30′ test found is left out: press “Use” on one below and your zones appear here.';
}

/** "2 tests used, 1 left out · …"; one test reads "1 test used". */
export function lthrTestListSummary(used: number, leftOut: number): string {
  return `${countOf(used, 'test')} used${leftOut > 0 ? `, ${leftOut} left out` : ''} · each run is scored against the test before it`;
}

export interface WatchDefaultZone {
  zone: number;
  lo: number;
  hi: number;
}

/** The watch's own zones 1 to 5 from a maximum heart rate: each ends a bpm below the next, zone 5 at the maximum. */
export function watchDefaultZones(maxHr: number): WatchDefaultZone[] {
  return maxHrZonePercents.map((fraction, i) => ({
    zone: i + 1,
    lo: roundHalfUp(fraction * maxHr),
    hi: i + 1 < maxHrZonePercents.length ? roundHalfUp(maxHrZonePercents[i + 1] * maxHr) - 1 : maxHr,
  }));
}

export interface Zone4Overlap {
  from: number;
  to: number;
  zones: string;
}

const openTop = 999;

/** The personal zones that share bpm with the watch's default zone 4. */
export function zone4Overlap(bounds: readonly HrZoneBound[], maxHr: number): Zone4Overlap {
  const zone4 = watchDefaultZones(maxHr)[3];
  const ids = bounds.filter((b) => b.lo <= zone4.hi && (b.hi ?? openTop) >= zone4.lo).map((b) => b.id);
  const zones = ids.length > 1 ? `${ids[0]} to ${ids[ids.length - 1]}` : (ids[0] ?? '');
  return { from: zone4.lo, to: zone4.hi, zones };
}

/** "< 136" for the bottom zone, "136–143", or "171+" for a top zone without a known maximum. */
export function zoneBpmText(bound: HrZoneBound, bounds: readonly HrZoneBound[]): string {
  if (bound.id === 'Z1') return `< ${bounds[1].lo}`;
  return bound.hi === null ? `${bound.lo}+` : `${bound.lo}–${bound.hi}`;
}

/** Whole per cent of a share; 0 without a whole. */
export function percent(part: number, whole: number): number {
  return whole > 0 ? Math.round((part / whole) * 100) : 0;
}

export interface RaceHrContext {
  name: string;
  bpm: number;
  pctOfLthr: number;
}

/** Run races with a result, their first run of the day with heart rate, measured against the test in force then. */
export function raceHrContext(races: readonly Race[], activities: readonly Activity[], tests: readonly LthrTest[]): RaceHrContext[] {
  const rows: RaceHrContext[] = [];
  for (const race of races) {
    if (race.lane !== 'run' || !race.resultTimeS || !race.distanceM) continue;
    const run = activities.find((a) => a.sport === 'run' && a.startLocal.slice(0, 10) === race.date && (a.avgHr ?? 0) > 0);
    const test = lthrOn(tests, race.date);
    if (!run || !test) continue;
    const avg = run.avgHr as number;
    rows.push({ name: race.name, bpm: Math.round(avg), pctOfLthr: Math.round((avg / test.lthr) * 100) });
  }
  return rows;
}
