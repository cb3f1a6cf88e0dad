// Every rule a plan or week check can report under. A finding names its rule so the page can link it to
// the method card that explains it; the plan rules come first, then the week rules in the order the week
// checks run.
export const FINDING_RULES = [
  'overlap',
  'taper',
  'recovery',
  'gap',
  'volume-jump',
  'taper-depth',
  'plan-start',
  'a-races-close',
  'goal-no-race',
  'consistency',
  'goal-fit',
  'long-runs-32',
  'block-type-fit',
  'block-ramp',
  'block-no-cutback',
  'hard-after-hard',
  'long-share',
  'no-rest',
  'load-before-key',
  'acwr',
  'edit-volume',
  'run-spike',
  'quality-cap',
  'long-duration',
] as const;

export type FindingRule = (typeof FINDING_RULES)[number];
