/**
 * What training time does. A planned session splits into minutes per class (speed, threshold, marathon,
 * endurance for the minutes of a structured run; race, ride and gym for whole sessions); done activities
 * split into the bands easy, moderate and hard from their heart rate, with time of unknown intensity kept
 * apart rather than guessed.
 *
 * @example
 *   sessionClassMinutes(intervalSession, 50) // { speed: 17.6, endurance: 40.1, ... }
 *   actualIntensityMix(runs) // from the device's zones when no threshold heart rate is known
 */
import type { Activity } from '../activities/activity';
import type { ActivityMetrics, HrHistogram } from '../metrics/activityMetrics';
import type { Session, Zone } from '../types';
import { flattenSteps, stepDurationS } from '../workouts/workout';

export type QualityClass = 'speed' | 'threshold' | 'marathon' | 'endurance';
export type MinuteClass = QualityClass | 'race' | 'ride' | 'gym';

export const qualityClasses: readonly QualityClass[] = ['speed', 'threshold', 'marathon', 'endurance'];
export const minuteClasses: readonly MinuteClass[] = [...qualityClasses, 'race', 'ride', 'gym'];

export type ClassMinutes = Record<MinuteClass, number>;

export const emptyClassMinutes: Readonly<ClassMinutes> = {
  speed: 0,
  threshold: 0,
  marathon: 0,
  endurance: 0,
  race: 0,
  ride: 0,
  gym: 0,
};

export type IntensityBand = 'easy' | 'moderate' | 'hard';
export const intensityBands: readonly IntensityBand[] = ['easy', 'moderate', 'hard'];

export type IntensityMix = Record<IntensityBand | 'unknown', number>;
export const emptyIntensityMix: Readonly<IntensityMix> = { easy: 0, moderate: 0, hard: 0, unknown: 0 };

export type BandSeconds = Record<IntensityBand, number>;

export interface IntensityMixOptions {
  metrics: ReadonlyMap<string, ActivityMetrics>;
  /** The threshold heart rate in force on a date, if any. */
  lthrOn: (date: string) => number | null | undefined;
  /** Splits a heart-rate histogram into seconds per band for a threshold heart rate. */
  bands: (hist: HrHistogram, lthr: number) => BandSeconds;
}

const zoneClasses: Readonly<Record<Zone, QualityClass>> = {
  E: 'endurance',
  jog: 'endurance',
  M: 'marathon',
  H: 'threshold',
  T: 'threshold',
  I: 'speed',
  R: 'speed',
  test: 'speed',
  hill: 'speed',
};

export function zoneQualityClass(zone: Zone): QualityClass {
  return zoneClasses[zone];
}

const classBands: Readonly<Record<MinuteClass, IntensityBand | null>> = {
  endurance: 'easy',
  marathon: 'moderate',
  threshold: 'moderate',
  race: 'moderate',
  speed: 'hard',
  ride: null,
  gym: null,
};

/** The band a class of planned minutes counts towards; rides and gym count towards none. */
export function classIntensity(minuteClass: MinuteClass): IntensityBand | null {
  return classBands[minuteClass];
}

function wholeSession(minuteClass: MinuteClass, durationS: number): ClassMinutes {
  return { ...emptyClassMinutes, [minuteClass]: durationS / 60 };
}

export function sessionClassMinutes(session: Session, vdot: number): ClassMinutes {
  if (session.sport === 'ride') return wholeSession('ride', session.durationS);
  if (session.sport === 'gym') return wholeSession('gym', session.durationS);
  if (session.type === 'race') return wholeSession('race', session.durationS);
  if (!session.workout) return wholeSession('endurance', session.durationS);
  // The workout's own steps set the minutes, so they add up to the workout, not to the session's estimate.
  const minutes = { ...emptyClassMinutes };
  for (const step of flattenSteps(session.workout)) {
    minutes[zoneQualityClass(step.zone)] += stepDurationS(step, vdot) / 60;
  }
  return minutes;
}

function addHistogramMix(mix: IntensityMix, activity: Activity, bandSeconds: BandSeconds): void {
  const total = bandSeconds.easy + bandSeconds.moderate + bandSeconds.hard;
  if (total <= 0) {
    mix.unknown += activity.movingTimeS / 60;
    return;
  }
  // The histogram covers only the samples with a heart rate; scaling spreads the whole moving time.
  const factor = activity.movingTimeS / total;
  for (const band of intensityBands) mix[band] += (bandSeconds[band] * factor) / 60;
}

function addZoneMix(mix: IntensityMix, zones: readonly number[]): void {
  mix.easy += (zones[0] + zones[1] + zones[2]) / 60;
  mix.moderate += zones[3] / 60;
  mix.hard += zones[4] / 60;
}

export function actualIntensityMix(activities: readonly Activity[], options?: IntensityMixOptions): IntensityMix {
  const mix = { ...emptyIntensityMix };
  for (const activity of activities) {
    const hist = options?.metrics.get(activity.id)?.hrHist;
    const lthr = options?.lthrOn(activity.startLocal.slice(0, 10));
    if (options && hist && lthr) {
      addHistogramMix(mix, activity, options.bands(hist, lthr));
    } else if (activity.hrZonesS && activity.hrZonesS.length >= 5) {
      addZoneMix(mix, activity.hrZonesS);
    } else {
      mix.unknown += activity.movingTimeS / 60;
    }
  }
  return mix;
}
