/** Record factories for tests: every field gets a plain default that a test overrides where it matters. */
import type { Block, Plan, Race } from '../types';

export function makeBlock(fields: Partial<Block> = {}): Block {
  return {
    id: 'b1',
    lane: 'run',
    kind: 'build',
    name: 'Build',
    startWeek: '2026-03-02',
    weeks: 8,
    startKm: 40,
    peakKm: 60,
    cutbackEvery: null,
    cutbackFactor: 0.8,
    overrides: {},
    ...fields,
  };
}

export function makeRace(fields: Partial<Race> = {}): Race {
  return { id: 'r1', name: 'City Marathon', date: '2026-05-03', lane: 'run', distanceM: 42195, priority: 'A', ...fields };
}

export function makePlan(fields: Partial<Plan> = {}): Plan {
  return { races: [], goals: [], blocks: [], commute: { kmPerWeek: 0, exceptions: {} }, ...fields };
}
