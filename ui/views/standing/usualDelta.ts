/**
 * The note under a health tile: how the last seven days compare with the athlete's usual.
 *
 * @example
 *   usualDelta({ recent: 51, baseline: 48, delta: 3 }, 'bpm', false) → a bad ▲ "3 bpm vs your usual (48)"
 */
import { roundTo } from '../../engine/numbers/rounding';
import type { BaselineDelta } from '../../engine/recovery/recoveryStatus';

export type UsualDeltaNote =
  | { kind: 'text'; text: string }
  | { kind: 'delta'; good: boolean; arrow: '▲' | '▼'; text: string };

const fixed = (value: number, decimals: number) => roundTo(value, decimals).toFixed(decimals);

export function usualDelta(value: BaselineDelta, unit: string, upIsGood: boolean, decimals = 0): UsualDeltaNote {
  if (value.delta === null || value.baseline === null) return { kind: 'text', text: '7-day average' };
  const rounded = roundTo(value.delta, decimals);
  if (rounded === 0) return { kind: 'text', text: '7-day avg · same as your usual' };
  const up = rounded > 0;
  const amount = `${fixed(Math.abs(rounded), decimals)}${unit ? ` ${unit}` : ''}`;
  return { kind: 'delta', good: up === upIsGood, arrow: up ? '▲' : '▼', text: `${amount} vs your usual (${fixed(value.baseline, decimals)})` };
}
