import { goalDistanceLabels } from '../../engine/library/planLibrary';
import { goalDistances } from './goalStep';

/** The options of a goal-distance list, in the order the library knows them. */
export function GoalDistanceOptions() {
  return goalDistances.map((distance) => (
    <option key={distance} value={distance}>
      {goalDistanceLabels[distance]}
    </option>
  ));
}
