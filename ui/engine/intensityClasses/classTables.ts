/**
 * The words and colours of the two vocabularies that tell what training does: the minute classes (what
 * a minute of running trains, and whole race, cycling and strength sessions) and the intensity bands,
 * plus the colour of a session's card in the week grid. Colours are the stylesheet's theme variables.
 *
 * @example
 *   qualityClassLabels.speed === 'VO2max & speed'
 *   sessionColor(thresholdRun) === 'var(--phase-specific)'
 */
import type { IntensityBand, MinuteClass, QualityClass } from '../model/intensity';
import type { Session, SessionType } from '../types';

export const qualityClassLabels: Readonly<Record<MinuteClass, string>> = {
  speed: 'VO2max & speed',
  threshold: 'Threshold',
  marathon: 'Race pace',
  endurance: 'Aerobic endurance',
  race: 'Race',
  ride: 'Cycling',
  gym: 'Strength',
};

export const qualityClassColors: Readonly<Record<MinuteClass, string>> = {
  speed: 'var(--quality-speed)',
  threshold: 'var(--quality-threshold)',
  marathon: 'var(--phase-specific)',
  endurance: 'var(--phase-aerobic)',
  race: 'var(--text-primary)',
  ride: 'var(--context)',
  gym: 'var(--axis)',
};

export const qualityClassPurposes: Readonly<Record<QualityClass, string>> = {
  speed: 'Interval pace raises aerobic power (VO2max); repetitions sharpen speed and running economy.',
  threshold: 'Raises the pace you can hold for about an hour (lactate clearance).',
  marathon: 'Practises goal race pace, and fuelling at it.',
  endurance: 'Builds the aerobic base and resistance to injury; long runs build endurance.',
};

export const intensityBandLabels: Readonly<Record<IntensityBand | 'unknown', string>> = {
  easy: 'Easy',
  moderate: 'Moderate',
  hard: 'Hard',
  unknown: 'No HR data',
};

export const intensityColors: Readonly<Record<IntensityBand | 'unknown', string>> = {
  easy: 'var(--phase-aerobic)',
  moderate: 'var(--phase-specific)',
  hard: 'var(--band-hard)',
  unknown: 'var(--context)',
};

const specificTypes: readonly SessionType[] = ['intervals', 'threshold', 'marathonPace', 'repetitions'];

/** The colour of a session's card: by sport first, then by what kind of run it is. */
export function sessionColor(session: Session): string {
  if (session.sport === 'ride') return 'var(--phase-cycling)';
  if (session.sport === 'gym') return 'var(--axis)';
  if (session.type === 'race') return 'var(--text-primary)';
  if (session.type === 'test') return 'var(--phase-taper)';
  if (specificTypes.includes(session.type)) return 'var(--phase-specific)';
  return 'var(--phase-aerobic)';
}
