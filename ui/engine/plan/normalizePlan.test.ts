import { describe, expect, it } from 'vitest';
import { makeBlock, makePlan, makeRace } from './fixtures';
import { normalizePlan } from './normalizePlan';
import { blockWeeklyKm } from './plan';

describe('normalizePlan', () => {
  it('gives a block without overrides an empty map and keeps everything else', () => {
    const bare = { ...makeBlock() } as Partial<ReturnType<typeof makeBlock>>;
    delete bare.overrides;
    const plan = makePlan({ blocks: [bare as ReturnType<typeof makeBlock>], races: [makeRace()], commute: { kmPerWeek: 30, exceptions: { '2026-03-02': 0 } } });
    const out = normalizePlan(plan);
    expect(out.blocks[0].overrides).toEqual({});
    expect(out.races).toEqual(plan.races);
    expect(out.commute).toEqual(plan.commute);
  });

  it('turns text keys back into week indexes, leading zeros included', () => {
    const block = makeBlock({ weeks: 4, startKm: 40, peakKm: 40, overrides: { '02': 55, '3': 20, ' x': 1 } });
    const out = normalizePlan(makePlan({ blocks: [block] })).blocks[0];
    expect(out.overrides).toEqual({ '2': 55, '3': 20 });
    expect(blockWeeklyKm(out)).toEqual([40, 40, 55, 20]);
    expect(block.overrides).toEqual({ '02': 55, '3': 20, ' x': 1 });
  });
});
