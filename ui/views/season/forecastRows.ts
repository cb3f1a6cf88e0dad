/**
 * The order of the forecast's quality rows and the sentences around them: which quality is weakest, which
 * key quality lies furthest from goal level, and what each row and cell says.
 *
 * @example
 *   qualityOrder(forecast)[0] // the key quality with the lowest race-day band
 */
import { formatDate } from '../../engine/dates/dates';
import type { BlockDose } from '../../engine/forecast/blockDoses';
import { doseText } from '../../engine/forecast/doseText';
import { type DoseEffect, type Quality, qualities, qualityLabels } from '../../engine/forecast/qualities';
import type { ForecastPoint, ForecastPosition, QualityForecast } from '../../engine/forecast/qualityForecast';
import type { SeasonForecast } from '../../engine/forecast/seasonForecast';
import { roundHalfUp } from '../../engine/numbers/rounding';
import { goalDistanceNames } from '../../engine/shape/predictions';
import type { GoalDistance } from '../../engine/types';
import { effectWords, shortBlockName } from '../shared/phases';
import { formatDecimals } from '../../engine/numbers/shown';

export const hasBand = (f: QualityForecast): boolean => f.points.length >= 2;

const lastPoint = (f: QualityForecast): ForecastPoint => f.points[f.points.length - 1];
const mid = (f: QualityForecast): number => (lastPoint(f).lo + lastPoint(f).hi) / 2;

/** The label inside a sentence: "endurance", but an acronym such as "VO2max" keeps its capitals. */
export function lowerLabel(quality: Quality): string {
  const label = qualityLabels[quality];
  return /^.[A-Z0-9]/.test(label) ? label : label.charAt(0).toLowerCase() + label.slice(1);
}

/** "develops endurance", "maintains VO2max", "lets durability fade". */
export function effectPhrase(effect: DoseEffect, quality: Quality): string {
  return effect === 'fade' ? `lets ${lowerLabel(quality)} fade` : `${effectWords[effect]} ${lowerLabel(quality)}`;
}

/** Banded qualities, key ones first, each group lowest race-day middle first; then the rest in the standard order. */
export function qualityOrder(forecast: Pick<SeasonForecast, 'fc' | 'key'>): QualityForecast[] {
  const isKey = (f: QualityForecast) => forecast.key.includes(f.quality);
  const banded = forecast.fc.filter(hasBand).sort((a, b) => Number(isKey(b)) - Number(isKey(a)) || mid(a) - mid(b));
  const rest = forecast.fc.filter((f) => !hasBand(f)).sort((a, b) => qualities.indexOf(a.quality) - qualities.indexOf(b.quality));
  return [...banded, ...rest];
}

/** The first quality of the order when it is a key quality with a band. */
export function weakestQuality(forecast: Pick<SeasonForecast, 'fc' | 'key'>): Quality | null {
  const first = qualityOrder(forecast)[0];
  return first && hasBand(first) && forecast.key.includes(first.quality) ? first.quality : null;
}

const joinWords = (words: readonly string[]): string =>
  words.length < 2 ? words.join('') : `${words.slice(0, -1).join(', ')} and ${words[words.length - 1]}`;

export function needsSentence(goalLabel: string, forecast: Pick<SeasonForecast, 'needsVdot'>): string {
  return `${goalLabel} needs VDOT ${formatDecimals(forecast.needsVdot, 1)}.`;
}

/** The key quality whose race-day band sums lowest, or null when no key quality has a band. */
export function furthestSentence(forecast: Pick<SeasonForecast, 'fc' | 'key'>): string | null {
  const banded = forecast.fc.filter((f) => hasBand(f) && forecast.key.includes(f.quality));
  if (banded.length === 0) return null;
  const sum = (f: QualityForecast) => lastPoint(f).lo + lastPoint(f).hi;
  const furthest = banded.reduce((low, f) => (sum(f) < sum(low) ? f : low));
  const { lo, hi } = lastPoint(furthest);
  return `By race day, the key quality furthest from goal level: ${lowerLabel(furthest.quality)} (${roundHalfUp(lo)}–${roundHalfUp(hi)} %).`;
}

export function decidedBySentence(forecast: Pick<SeasonForecast, 'distance' | 'key'>): string {
  return `A ${goalDistanceNames[forecast.distance]} is decided by ${joinWords(forecast.key.map(lowerLabel))}.`;
}

export function keyBadgeTitle(distance: GoalDistance): string {
  return `Decides a ${goalDistanceNames[distance]} (D119)`;
}

export function startText(f: QualityForecast): string {
  return f.start === null ? 'no data' : `${roundHalfUp(f.start)} % today`;
}

export function raceDayRange(f: QualityForecast): string {
  if (!hasBand(f)) return '–';
  const { lo, hi } = lastPoint(f);
  return `${roundHalfUp(lo)}–${roundHalfUp(hi)} %`;
}

export function effectCellTitle(dose: BlockDose, quality: Quality): string {
  return `${shortBlockName(dose.block)} ${effectPhrase(dose.effect[quality], quality)}`;
}

export const defaultHoverLine = '↑ develops · = maintains · ↓ fades, from today. Hover a cell for the dose behind it.';

export interface HoverLine {
  name: string;
  rest: string;
}

/** The block's short name (shown in bold) and what it does to the quality, with the dose behind it. */
export function hoverLine(dose: BlockDose, quality: Quality, distance: GoalDistance): HoverLine {
  const effect: DoseEffect = dose.effect[quality];
  return { name: shortBlockName(dose.block), rest: ` ${effectPhrase(effect, quality)}: ${doseText(quality, dose, distance)}.` };
}

export function rangeTestTitle(date: string, pct: number, position: ForecastPosition | null): string {
  const title = `30′ test ${formatDate(date)}: ${pct.toFixed(1)} % of goal level`;
  return position ? `${title} (${position} the range)` : title;
}
