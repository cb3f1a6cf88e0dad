/**
 * How far a likely race time is from the goal, in the unit the distance is read in: whole minutes for the
 * marathon, a time or whole seconds for shorter races. The gap is the difference of the two times as they
 * are written (each rounded to that unit), so "about 3:27 · goal 3:27" never claims a minute to find; a
 * gap that reads as nothing is no gap, and every card that names the gap agrees on when it is on track.
 *
 * @example
 *   goalGap(11080, 10800, 'marathon') // { onTrack: false, text: '5 min' }
 *   goalGap(10820, 10800, 'marathon') // { onTrack: true, text: null }
 *   goalGap(12449, 12391, 'marathon') // { onTrack: true, text: null }: both read 3:27
 *   goalGap(2470, 2400, '10k')        // { onTrack: false, text: '1:10' }
 */
import { formatTime } from '../dates/durations';
import { roundHalfUp } from '../numbers/rounding';
import type { GoalDistance } from '../types';

export interface GoalGap {
  onTrack: boolean;
  /** The gap still to find ("5 min", "1:10", "15 s"); null when on track. */
  text: string | null;
}

export function goalGap(likelyS: number, goalS: number, distance: GoalDistance): GoalGap {
  if (distance === 'marathon') {
    const minutes = roundHalfUp(likelyS / 60) - roundHalfUp(goalS / 60);
    return minutes > 0 ? { onTrack: false, text: `${minutes} min` } : { onTrack: true, text: null };
  }
  const seconds = roundHalfUp(likelyS) - roundHalfUp(goalS);
  if (seconds <= 0) return { onTrack: true, text: null };
  return { onTrack: false, text: seconds >= 60 ? formatTime(seconds) : `${seconds} s` };
}
