/**
 * One run day of a week template: the day, the run's type or a placeholder for one, and its share of the
 * week's run km. The templates and the rules that fit them to a run count both read it.
 */
import type { SessionType } from '../types';

/** A session type, or a placeholder that the week the template is used in resolves to one. */
export type TemplateType = SessionType | 'thresholdOrMP' | 'intervalsOrThreshold';

export interface TemplateSlot {
  /** 0 = Monday ... 6 = Sunday. */
  day: number;
  type: TemplateType;
  /** Fraction of the week's run km. */
  share: number;
  /** Quality rank: 1 is the week's most important quality session. */
  q?: number;
}
