/**
 * How a run was paced: whether it was steady, how far speed per heart beat drifted between its halves
 * (decoupling), and how much it slowed over its last third (fade).
 */
import { roundHalfUp } from '../numbers/rounding';
import { mean, type DistanceSample } from './series';

/** Speed of each whole minute since the file's start; a minute without elapsed time is left out. */
export function minuteSpeeds(series: readonly DistanceSample[]): number[] {
  const speeds: number[] = [];
  if (series.length === 0) return speeds;
  const last = series.length - 1;
  let previous = 0;
  let index = 0;
  for (let boundary = 60; boundary <= series[last].t; boundary += 60) {
    while (index < last && series[index].t < boundary) index++;
    const time = series[index].t - series[previous].t;
    if (time > 0) speeds.push((series[index].d - series[previous].d) / time);
    previous = index;
  }
  return speeds;
}

/** At least 20 minutes above 1 m/s whose speeds vary by less than 15 % of their mean. */
export function isSteady(series: readonly DistanceSample[]): boolean {
  const speeds = minuteSpeeds(series).filter((s) => s > 1);
  const average = mean(speeds);
  const spread = Math.sqrt(mean(speeds.map((s) => (s - average) ** 2)));
  const variation = average === 0 ? 1 : spread / average;
  return speeds.length >= 20 && variation < 0.15;
}

function efficiency(half: readonly DistanceSample[]): number | null {
  if (half.length === 0) return null;
  const time = half[half.length - 1].t - half[0].t;
  const heart = mean(half.map((s) => s.hr as number));
  if (time === 0 || heart === 0) return null;
  return (half[half.length - 1].d - half[0].d) / time / heart;
}

/** Loss of speed per heart beat from the first half to the second, in percent to 0.1. */
export function decouplingPct(series: readonly DistanceSample[]): number | null {
  if (series.length === 0) return null;
  const samples = series.filter((s) => s.t >= series[0].t + 600 && s.hr !== null && s.hr > 60);
  if (samples.length <= 600) return null;
  const midpoint = (samples[0].t + samples[samples.length - 1].t) / 2;
  const first = efficiency(samples.filter((s) => s.t <= midpoint));
  const second = efficiency(samples.filter((s) => s.t > midpoint));
  if (first === null || second === null) return null;
  return roundHalfUp(((first - second) / first) * 1000) / 10;
}

/** Speed of the last third against the first two thirds, in percent to 0.1 (negative = slower). */
export function fadePct(series: readonly DistanceSample[], distanceM: number): number | null {
  if (series.length === 0) return null;
  const start = series[0];
  const end = series[series.length - 1];
  const splitIndex = series.findIndex((s) => s.d >= start.d + (2 / 3) * distanceM);
  if (splitIndex <= 0) return null;
  const split = series[splitIndex];
  const speed = (a: DistanceSample, b: DistanceSample) => (b.t > a.t ? (b.d - a.d) / (b.t - a.t) : 0);
  const before = speed(start, split);
  const after = speed(split, end);
  if (before <= 0 || after <= 0) return null;
  return roundHalfUp((after / before - 1) * 1000) / 10;
}
