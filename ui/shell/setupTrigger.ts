/**
 * When the first-run setup is due: once the plan is loaded, when setting `onboarded` asks for it again,
 * or when the user has neither finished the setup nor had a plan seeded. The view switches to the setup
 * each time that turns true, and is not forced while it stays true, so the sidebar can leave the setup.
 */
import { useEffect } from 'react';
import type { Plan, Settings } from '../engine/types';

export function isSetupDue(plan: Plan | null, settings: Settings): boolean {
  if (plan === null) return false;
  return settings.onboarded === 'again' || (settings.onboarded !== '1' && settings.plan_seeded !== '1');
}

export function useSetupTrigger(due: boolean, showSetup: () => void): void {
  useEffect(() => {
    if (due) showSetup();
  }, [due, showSetup]);
}
