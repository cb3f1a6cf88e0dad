import { goalDistanceLabels, minPlanWeeks } from '../../engine/library/planLibrary';
import { type PlanProposal, proposalReason } from './planProposal';
import { articleFor, countOf } from '../../engine/numbers/shown';

/** What the library would lay out for the goal race, or why it lays out nothing. */
export function PlanStep({ proposal }: { proposal: PlanProposal }) {
  if (proposal.kind === 'noRace') {
    return (
      <p className="setup-step">
        No goal race yet: you can add one and build a plan from the library in Macro plan whenever you're ready.
      </p>
    );
  }
  if (proposal.kind === 'tooClose') {
    return (
      <p className="setup-step">
        {proposal.weeksToRace > 0
          ? `${proposal.race.name} is ${countOf(proposal.weeksToRace, 'week')} away: too close for a full plan (at least ${minPlanWeeks} weeks). `
          : `${proposal.race.name} is in the past: a full plan needs a race at least ${minPlanWeeks} weeks away. `}
        Add blocks in Macro plan, or wait for your coach's plan.
      </p>
    );
  }
  const from = proposal.currentKm === null ? 'your current' : String(proposal.currentKm);
  return (
    <p className="setup-step">
      {articleFor(proposal.weeks) === 'an' ? 'An' : 'A'} <strong>{`${proposal.weeks}-week ${goalDistanceLabels[proposal.distance].toLowerCase()} plan`}</strong>
      {` for ${proposal.race.name}, building from ${from} km/week to a peak of about `}
      <strong>{`${proposal.peak.km} km/week`}</strong>
      {` (${proposalReason(proposal.peak.reason)}), with a taper and a recovery block after the race. `}
      You can change everything in Macro plan.
    </p>
  );
}
