/**
 * Running fitness as one number, the VDOT, and every pace that follows from it through the
 * Daniels–Gilbert oxygen-cost and sustainable-fraction equations. Inside the equations speeds are metres
 * per minute and times minutes; everywhere else times are seconds and paces seconds per km.
 *
 * @example
 *   vdotFromPerformance(5000, 1500) ≈ 38.31
 *   formatPaceRange(trainingPaces(50).E) === '5:14–5:47'
 */
import { roundHalfUp } from '../numbers/rounding';
import type { PaceRange, PaceZones, Zone } from '../types';

export const zoneLabels: Record<Zone, string> = {
  E: 'Easy',
  M: 'Marathon',
  H: 'Half marathon',
  T: 'Threshold',
  I: 'Interval',
  R: 'Repetition',
  jog: 'Jog',
  test: 'Test (all-out)',
  hill: 'Uphill (by effort)',
};

export const marathonDistanceM = 42_195;
const halfMarathonM = 21_097.5;
const mileM = 1_609.34;

export function vo2Cost(speed: number): number {
  return -4.6 + 0.182258 * speed + 0.000104 * speed * speed;
}

export function sustainableFraction(minutes: number): number {
  return 0.8 + 0.1894393 * Math.exp(-0.012778 * minutes) + 0.2989558 * Math.exp(-0.1932605 * minutes);
}

export function vdotFromPerformance(distanceM: number, timeS: number): number {
  const minutes = timeS / 60;
  return vo2Cost(distanceM / minutes) / sustainableFraction(minutes);
}

/** The speed (m/min) whose oxygen cost is the given uptake: the positive root of the cost equation. */
export function velocityForVo2(vo2: number): number {
  const a = 0.000104;
  const b = 0.182258;
  const c = -4.6 - vo2;
  return (-b + Math.sqrt(b * b - 4 * a * c)) / (2 * a);
}

export function paceFromVelocity(speed: number): number {
  return 60_000 / speed;
}

// Eighty halvings shrink any bracket below floating-point resolution; the bracket itself bounds the
// answer, so an implausible VDOT still gives a finite result.
function bisect(low: number, high: number, goesUp: (mid: number) => boolean): number {
  for (let round = 0; round < 80; round++) {
    const mid = (low + high) / 2;
    if (goesUp(mid)) low = mid;
    else high = mid;
  }
  return (low + high) / 2;
}

/** The predicted race time in seconds, between 60 s and 12 hours. */
export function raceTimeForVdot(vdot: number, distanceM: number): number {
  return bisect(60, 43_200, (timeS) => vdotFromPerformance(distanceM, timeS) > vdot);
}

/** The metres the VDOT covers in the given time, between 100 m and 100 km. */
export function distanceInTime(vdot: number, timeS: number): number {
  return bisect(100, 100_000, (distanceM) => vdotFromPerformance(distanceM, timeS) < vdot);
}

/** The pace whose oxygen cost is the fraction f of the VDOT. */
function paceAtFraction(vdot: number, fraction: number): number {
  return paceFromVelocity(velocityForVo2(vdot * fraction));
}

function window(pace: number): PaceRange {
  return { fast: pace - 3, slow: pace + 3 };
}

function racePace(vdot: number, distanceM: number): number {
  return raceTimeForVdot(vdot, distanceM) / (distanceM / 1000);
}

function pacesFor(vdot: number): PaceZones {
  return {
    E: { fast: paceAtFraction(vdot, 0.68), slow: paceAtFraction(vdot, 0.6) },
    M: window(racePace(vdot, marathonDistanceM)),
    H: window(racePace(vdot, halfMarathonM)),
    T: window(paceAtFraction(vdot, 0.89)),
    I: window(paceAtFraction(vdot, 0.975)),
    R: window(racePace(vdot, mileM)),
  };
}

// Generating a week asks for the paces of every workout step, nearly always at one VDOT; the equations'
// bisections are solved once for it. Callers get copies, so nothing they do reaches the kept values.
let kept: { vdot: number; paces: PaceZones; testPace?: PaceRange } | undefined;

function keptPaces(vdot: number): NonNullable<typeof kept> {
  if (kept?.vdot !== vdot) kept = { vdot, paces: pacesFor(vdot) };
  return kept;
}

export function trainingPaces(vdot: number): PaceZones {
  const { E, M, H, T, I, R } = keptPaces(vdot).paces;
  return { E: { ...E }, M: { ...M }, H: { ...H }, T: { ...T }, I: { ...I }, R: { ...R } };
}

export function zonePace(zone: Zone, vdot: number): PaceRange {
  const known = keptPaces(vdot);
  const paces = known.paces;
  switch (zone) {
    case 'jog':
      return { fast: paces.E.slow, slow: paces.E.slow + 30 };
    case 'hill':
      return { fast: paces.I.slow + 20, slow: paces.I.slow + 60 };
    case 'test':
      known.testPace ??= window(1800 / (distanceInTime(vdot, 1800) / 1000));
      return { ...known.testPace };
    default:
      return { ...paces[zone] };
  }
}

export function paceMid(range: PaceRange): number {
  return (range.fast + range.slow) / 2;
}

/** "4:05" per km, from the pace rounded to whole seconds. */
export function formatPace(secondsPerKm: number): string {
  const whole = roundHalfUp(secondsPerKm);
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

/** A range "5:14–5:47" when wider than 7 s, else the one pace in its middle. */
export function formatPaceRange(range: PaceRange): string {
  if (range.slow - range.fast > 7) return `${formatPace(range.fast)}–${formatPace(range.slow)}`;
  return formatPace(paceMid(range));
}

/** Above every race ever run (the world records sit near VDOT 85): no athlete has a higher one. */
export const maxVdot = 90;

export function isPlausibleVdot(value: number): boolean {
  return Number.isFinite(value) && value >= 20 && value <= maxVdot;
}

/**
 * Whether an athlete can run a recorded effort: a time above 0 and no faster than `maxVdot` allows. The one
 * bound on recorded efforts, for the best efforts kept of a run and for every figure worked out from them,
 * so a glitch in a file or a stored row shows as no data rather than as a VDOT of millions.
 */
export function isHumanEffort(distanceM: number, timeS: number): boolean {
  return timeS > 0 && vdotFromPerformance(distanceM, timeS) <= maxVdot;
}

/** The VDOT of a recorded effort an athlete can run, or null (also for one too slow to have a VDOT above 0). */
export function effortVdot(distanceM: number, timeS: number): number | null {
  if (!(distanceM > 0) || !isHumanEffort(distanceM, timeS)) return null;
  const vdot = vdotFromPerformance(distanceM, timeS);
  return vdot > 0 ? vdot : null;
}
