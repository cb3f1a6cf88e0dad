/**
 * Which days of a week carry a run, of which type and with which share of the week's run km: one template
 * per block kind, one per goal distance and phase for blocks with a race focus, and the rules that adapt
 * a template to a block (plan level, emphasis, taper race pace, run count).
 *
 * @example
 *   blockTemplate(makeBlock({ kind: 'taper', focus: { distance: 'half' } }), weekTemplates.taper)
 *     → Thursday becomes `halfMarathonPace`
 */
import { type PlanLevel, blockPhase, planLevel, runsPerWeekByLevel } from '../plan/planLevel';
import { fitRunsPerWeek } from './runCount';
import type { TemplateSlot, TemplateType } from './templateSlot';
import type { Block, BlockKind, Emphasis, FocusPhase, GoalDistance, SessionType } from '../types';

type Row = [day: number, type: TemplateType, share: number, q?: number];

function slots(rows: Row[]): TemplateSlot[] {
  return rows.map(([day, type, share, q]) => (q === undefined ? { day, type, share } : { day, type, share, q }));
}

export const weekTemplates: Record<BlockKind, TemplateSlot[]> = {
  build: slots([[1, 'intervals', 0.16], [2, 'easy', 0.14], [3, 'thresholdOrMP', 0.17], [4, 'strides', 0.12], [5, 'easy', 0.11], [6, 'long', 0.3]]),
  volume: slots([[1, 'threshold', 0.15], [2, 'easy', 0.15], [3, 'easy', 0.14], [4, 'strides', 0.13], [5, 'easy', 0.13], [6, 'long', 0.3]]),
  base: slots([[1, 'strides', 0.18], [2, 'easy', 0.18], [3, 'easy', 0.18], [5, 'easy', 0.16], [6, 'long', 0.3]]),
  maintenance: slots([[1, 'strides', 0.19], [2, 'easy', 0.17], [3, 'threshold', 0.2], [5, 'easy', 0.14], [6, 'long', 0.3]]),
  speed: slots([[1, 'intervals', 0.17], [2, 'easy', 0.15], [3, 'repetitions', 0.15], [4, 'easy', 0.13], [5, 'easy', 0.12], [6, 'long', 0.28]]),
  threshold: slots([[1, 'threshold', 0.17], [2, 'easy', 0.15], [3, 'threshold', 0.17], [4, 'easy', 0.12], [5, 'strides', 0.12], [6, 'long', 0.27]]),
  returnToRun: slots([[1, 'easy', 0.25], [3, 'easy', 0.25], [5, 'easy', 0.22], [6, 'easy', 0.28]]),
  recovery: slots([[1, 'recovery', 0.22], [3, 'recovery', 0.22], [5, 'recovery', 0.22], [6, 'easy', 0.34]]),
  taper: slots([[1, 'intervals', 0.19], [2, 'easy', 0.17], [3, 'marathonPace', 0.2], [4, 'easy', 0.16], [5, 'strides', 0.1], [6, 'long', 0.18]]),
  offSeason: slots([[1, 'easy', 0.33], [3, 'easy', 0.33], [6, 'easy', 0.34]]),
  cycling: [],
  cyclingMaintenance: [],
};

/** The ride-lane template of the ride kinds; run kinds have none. */
export const rideTemplates: Partial<Record<BlockKind, TemplateSlot[]>> = {
  cycling: slots([[2, 'ride', 0.35], [5, 'ride', 0.65]]),
  cyclingMaintenance: slots([[5, 'ride', 1]]),
};

const baseFocus = slots([[1, 'hillSprints', 0.15, 1], [2, 'easy', 0.14], [3, 'fartlek', 0.15, 2], [4, 'easy', 0.12], [5, 'strides', 0.14]]);
const hillsFocus = slots([[1, 'hills', 0.15, 1], [2, 'easy', 0.14], [3, 'threshold', 0.16, 2], [4, 'easy', 0.12], [5, 'strides', 0.13]]);
const speedFocus = slots([[1, 'repetitions', 0.14, 1], [2, 'easy', 0.15], [3, 'threshold', 0.16, 2], [4, 'easy', 0.12], [5, 'hillSprints', 0.13]]);
const allDistances = (template: TemplateSlot[]) => ({ marathon: template, half: template, '10k': template, '5k': template });

/** Tuesday to Saturday of the focus templates; `withLongRun` adds the Sunday long run. */
export const focusTemplates: Record<FocusPhase, Record<GoalDistance, TemplateSlot[]>> = {
  base: allDistances(baseFocus),
  hills: allDistances(hillsFocus),
  speed: allDistances(speedFocus),
  threshold: {
    marathon: slots([[1, 'threshold', 0.15, 1], [2, 'mediumLong', 0.17], [3, 'progression', 0.15, 2], [4, 'easy', 0.1], [5, 'strides', 0.13]]),
    half: slots([[1, 'threshold', 0.15, 1], [2, 'easy', 0.13], [3, 'intervals', 0.15, 2], [4, 'easy', 0.12], [5, 'strides', 0.15]]),
    '10k': slots([[1, 'threshold', 0.16, 1], [2, 'easy', 0.15], [3, 'intervals', 0.15, 2], [4, 'easy', 0.14], [5, 'strides', 0.13]]),
    '5k': slots([[1, 'threshold', 0.15, 1], [2, 'easy', 0.16], [3, 'repetitions', 0.13, 2], [4, 'easy', 0.15], [5, 'strides', 0.16]]),
  },
  specific: {
    marathon: slots([[1, 'intervalsOrThreshold', 0.13, 2], [2, 'mediumLong', 0.18], [3, 'marathonPace', 0.17, 1], [4, 'easy', 0.1], [5, 'strides', 0.12]]),
    half: slots([[1, 'intervalsOrThreshold', 0.15, 2], [2, 'mediumLong', 0.16], [3, 'halfMarathonPace', 0.17, 1], [4, 'easy', 0.11], [5, 'strides', 0.13]]),
    '10k': slots([[1, 'intervals', 0.16, 1], [2, 'easy', 0.15], [3, 'threshold', 0.16, 2], [4, 'easy', 0.14], [5, 'strides', 0.14]]),
    '5k': slots([[1, 'intervals', 0.16, 1], [2, 'easy', 0.16], [3, 'repetitions', 0.13, 2], [4, 'easy', 0.15], [5, 'strides', 0.15]]),
  },
};

export const longRunShareByDistance: Record<GoalDistance, number> = { marathon: 0.3, half: 0.28, '10k': 0.27, '5k': 0.25 };

const sumShares = (list: TemplateSlot[]) => list.reduce((sum, slot) => sum + slot.share, 0);

/** The slots scaled to leave room for the distance's Sunday long run, followed by that run. */
export function withLongRun(list: TemplateSlot[], distance: GoalDistance): TemplateSlot[] {
  const longShare = longRunShareByDistance[distance];
  const scale = (1 - longShare) / sumShares(list);
  return [...list.map((slot) => ({ ...slot, share: slot.share * scale })), { day: 6, type: 'long', share: longShare }];
}

/** The highest quality rank a level keeps in a phase: starters run fewer quality sessions, above all in base. */
export function qualityAllowance(level: PlanLevel, phase: FocusPhase): number {
  if (phase === 'base') return level === 1 ? 0 : level === 2 ? 1 : 2;
  return level === 1 ? 1 : 2;
}

/** Quality slots ranked above the allowance become easy runs (hill sprints become strides). */
export function demoteQuality(list: TemplateSlot[], allowance: number): TemplateSlot[] {
  return list.map((slot) => {
    if (slot.q === undefined || slot.q <= allowance) return slot;
    const { q: _dropped, ...rest } = slot;
    return { ...rest, type: slot.type === 'hillSprints' ? 'strides' : 'easy' };
  });
}

const hardTypes: TemplateType[] = ['intervals', 'repetitions', 'intervalsOrThreshold'];

export function applyEmphasis(list: TemplateSlot[], emphasis: Emphasis | '' | undefined): TemplateSlot[] {
  const has = (type: TemplateType) => list.some((slot) => slot.type === type);
  const swap = (from: (type: TemplateType) => boolean, to: TemplateType) =>
    list.map((slot) => (from(slot.type) ? { ...slot, type: to } : slot));
  switch (emphasis) {
    case 'threshold':
      return swap((type) => hardTypes.includes(type), 'threshold');
    case 'speed':
      return swap((type) => type === 'threshold', has('intervals') ? 'repetitions' : 'intervals');
    case 'endurance':
      return swap((type) => hardTypes.includes(type), has('mediumLong') ? 'easy' : 'mediumLong');
    default:
      return list;
  }
}

/** The race-pace session of a taper for each distance. */
export const taperRaceSessionType: Record<GoalDistance, SessionType> = {
  '5k': 'intervals',
  '10k': 'intervals',
  half: 'halfMarathonPace',
  marathon: 'marathonPace',
};

const focusTemplateKinds: BlockKind[] = ['build', 'speed', 'volume', 'base', 'threshold'];
const fittedKinds: BlockKind[] = [...focusTemplateKinds, 'maintenance'];

function taperTemplate(kindTemplate: TemplateSlot[], distance: GoalDistance): TemplateSlot[] {
  const raceType = taperRaceSessionType[distance];
  const replacement = kindTemplate.some((slot) => slot.type === raceType) ? 'threshold' : raceType;
  return kindTemplate.map((slot) => (slot.type === 'marathonPace' ? { ...slot, type: replacement } : slot));
}

/** The run template of a block: its kind's template, or for a focused block the focus template fitted to it. */
export function blockTemplate(block: Block, kindTemplate: TemplateSlot[]): TemplateSlot[] {
  const focus = block.focus;
  if (!focus) return kindTemplate;
  const level = planLevel(focus.distance, block.peakKm);
  let template = kindTemplate;
  if (focusTemplateKinds.includes(block.kind)) {
    const phase = blockPhase(block);
    const emphasised = applyEmphasis(withLongRun(focusTemplates[phase][focus.distance], focus.distance), focus.emphasis);
    template = demoteQuality(emphasised, qualityAllowance(level, phase));
  } else if (block.kind === 'taper') {
    template = taperTemplate(kindTemplate, focus.distance);
  }
  if (!fittedKinds.includes(block.kind)) return template;
  return fitRunsPerWeek(template, block.runsPerWeek || focus.runsPerWeek || runsPerWeekByLevel[level]);
}
