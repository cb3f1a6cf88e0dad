/**
 * The phases a library plan is built from, per goal distance, and how the weeks before the taper are
 * shared out among them: by share, with spare weeks to the phases that matter most, optional phases
 * dropped when the weeks are short, and every phase lifted to its minimum where another has weeks to spare.
 *
 * @example
 *   allocatePhaseWeeks(libraryPhases.marathon, 14, optionalPhaseDropOrder.marathon) → [3, 2, 2, 3, 4]
 */
import { floorClean } from '../numbers/rounding';
import type { BlockKind, FocusPhase, GoalDistance } from '../types';

export interface LibraryPhase {
  phase: FocusPhase;
  /** The kind of the block the phase becomes. */
  kind: BlockKind;
  name: string;
  /** Share of the weeks before the taper. */
  share: number;
  minWeeks: number;
  /** The phase may be dropped when the weeks are short. */
  optional?: boolean;
}

type Row = [phase: FocusPhase, kind: BlockKind, name: string, share: number, minWeeks: number, optional?: true];

function phases(rows: Row[]): LibraryPhase[] {
  return rows.map(([phase, kind, name, share, minWeeks, optional]) =>
    optional ? { phase, kind, name, share, minWeeks, optional } : { phase, kind, name, share, minWeeks },
  );
}

export const libraryPhases: Record<GoalDistance, LibraryPhase[]> = {
  '5k': phases([
    ['base', 'base', 'Base', 0.2, 2],
    ['hills', 'speed', 'Hills', 0.15, 2, true],
    ['speed', 'speed', 'Speed', 0.2, 2, true],
    ['threshold', 'threshold', 'Threshold', 0.2, 2],
    ['specific', 'build', '5K-specific', 0.25, 3],
  ]),
  '10k': phases([
    ['base', 'base', 'Base', 0.2, 2],
    ['hills', 'speed', 'Hills', 0.15, 2, true],
    ['speed', 'speed', 'Speed', 0.2, 2, true],
    ['threshold', 'threshold', 'Threshold', 0.2, 2],
    ['specific', 'build', '10K-specific', 0.25, 3],
  ]),
  half: phases([
    ['base', 'base', 'Base', 0.2, 3],
    ['hills', 'speed', 'Hills', 0.15, 2, true],
    ['speed', 'speed', 'Speed', 0.15, 2, true],
    ['threshold', 'volume', 'Threshold & endurance', 0.25, 2],
    ['specific', 'build', 'Half-specific', 0.25, 3],
  ]),
  marathon: phases([
    ['base', 'base', 'Base', 0.2, 3],
    ['hills', 'speed', 'Hills', 0.15, 2, true],
    ['speed', 'speed', 'Speed', 0.15, 2, true],
    ['threshold', 'volume', 'Threshold & endurance', 0.25, 2],
    ['specific', 'build', 'Marathon-specific', 0.25, 3],
  ]),
};

export const optionalPhaseDropOrder: Record<GoalDistance, FocusPhase[]> = {
  '5k': ['hills', 'speed'],
  '10k': ['hills', 'speed'],
  half: ['speed', 'hills'],
  marathon: ['speed', 'hills'],
};

export const extraWeekPriority: FocusPhase[] = ['specific', 'threshold', 'base', 'speed', 'hills'];

const sum = (values: number[]) => values.reduce((total, value) => total + value, 0);

function enabledPhases(phaseList: LibraryPhase[], weeks: number, dropOrder: FocusPhase[]): boolean[] {
  const enabled = phaseList.map(() => true);
  for (const name of dropOrder) {
    if (sum(phaseList.filter((_, i) => enabled[i]).map((p) => p.minWeeks)) <= weeks) break;
    const index = phaseList.findIndex((p) => p.phase === name && p.optional);
    if (index >= 0) enabled[index] = false;
  }
  return enabled;
}

/** Weeks per phase, in plan order; 0 for a dropped phase. */
export function allocatePhaseWeeks(phaseList: LibraryPhase[], weeks: number, dropOrder: FocusPhase[]): number[] {
  const enabled = enabledPhases(phaseList, weeks, dropOrder);
  const shares = sum(phaseList.filter((_, i) => enabled[i]).map((p) => p.share));
  const allocation = phaseList.map((p, i) => (enabled[i] ? floorClean((p.share / shares) * weeks) : 0));
  const priority = extraWeekPriority
    .map((name) => phaseList.findIndex((p, i) => enabled[i] && p.phase === name))
    .filter((index) => index >= 0);
  for (let spare = weeks - sum(allocation), turn = 0; spare > 0 && priority.length > 0; spare--, turn++) {
    allocation[priority[turn % priority.length]] += 1;
  }
  liftToMinimums(phaseList, enabled, allocation);
  return allocation;
}

/** Moves single weeks to a phase under its minimum from the phase with the largest surplus. */
function liftToMinimums(phaseList: LibraryPhase[], enabled: boolean[], allocation: number[]): void {
  phaseList.forEach((phase, i) => {
    while (enabled[i] && allocation[i] < phase.minWeeks) {
      let donor = -1;
      phaseList.forEach((other, j) => {
        const surplus = allocation[j] - other.minWeeks;
        if (enabled[j] && surplus > 0 && (donor < 0 || surplus > allocation[donor] - phaseList[donor].minWeeks)) donor = j;
      });
      if (donor < 0) return;
      allocation[donor] -= 1;
      allocation[i] += 1;
    }
  });
}
